// The program's start against the simulated device over TCP on 127.0.0.1: the start-up dialog
// opens, the device identifies itself, and the dialog ends by itself.
#pragma once

#include "dspsim/device_state.h"
#include "main_window_fixture.h"
#include "simulated_device.h"

namespace main_window_test {

struct DeviceStart {
  bool TimedOut = false;
  bool StartupDialogSeen = false;
  // The main window once it is shown with the device read and nothing open above it.
  CRect Window;
};

// Starts the main window against a device of the model until the device is read, nothing is open
// above the window and it is shown.
inline DeviceStart StartAgainstDevice(const char* model) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState(model, "V1.00"));
  ScriptedMainWindow dlg;
  dlg.ScriptsTheStart = true;
  AsMainWindow main(dlg);
  dlg.UseLinkSettings(device.Settings());
  WindowsAbove above(dlg);
  DeviceStart start;
  dlg.Script = [&] {
    start.StartupDialogSeen = start.StartupDialogSeen || OpenStartupDialog() != nullptr;
    if (dlg.BlocksDecoded == 0 || above.Open != 0 || !platform::test::Visible(dlg)) return false;
    dlg.GetWindowRect(&start.Window);
    return true;
  };
  dlg.DoModal();
  start.TimedOut = dlg.TimedOut;
  return start;
}

}  // namespace main_window_test
