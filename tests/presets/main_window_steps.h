// The main window against the simulated device over TCP on 127.0.0.1, driven by a list of steps
// for the window's script: each step runs on every script tick until it returns true, then the
// next one.
#pragma once

#include "dspsim/device_state.h"
#include "dspsim/simulator.h"
#include "main_window_fixture.h"
#include "simulated_device.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace main_window_test {

// A channel name as the device's 20-byte entry holds it: the bytes, zero-filled.
using NameEntry = std::array<std::uint8_t, 20>;

inline NameEntry EntryOf(const std::string& bytes) {
  NameEntry entry{};
  std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), entry.size()), entry.begin());
  return entry;
}

class MainWindowSteps : public MainWindowTest {
 protected:
  using Step = std::function<bool()>;

  // The window in the language, from a device holding Initial, until every step has returned
  // true or the patience has run out; the device then holds Final.
  void RunSteps(LANGID language, std::vector<Step> steps) {
    UiLanguageId = language;
    SetThreadUILanguage(language);
    SimulatedDevice device(SimulatedDevice::Link::kTcp, Initial);
    Sim = &device.Simulator();
    ScriptedMainWindow dlg;
    Dlg = &dlg;
    dlg.UseLinkSettings(device.Settings());
    std::size_t next = 0;
    // The read is in with the channel names the device sends after it (a name that came after a
    // rename would put the old one back), and its progress window closed.
    steps.insert(steps.begin(), [&] {
      return dlg.BlocksDecoded > 0 &&
             dlg.ChannelNamesReceived >= static_cast<int>(Initial.ChannelNames.size()) &&
             DialogAbove() == nullptr;
    });
    dlg.Script = [&] {
      while (next < steps.size() && steps[next]()) ++next;
      return next == steps.size();
    };
    platform::SetMainWnd(&dlg);
    dlg.DoModal();
    platform::SetMainWnd(nullptr);
    EXPECT_FALSE(dlg.TimedOut) << "stuck at step " << next;
    Final = device.State();
    Dlg = nullptr;
    Sim = nullptr;
  }

  HWND Control(int id) const { return platform::test::FindChild(*Dlg, id); }
  // The dialog above the main window, or nullptr.
  HWND DialogAbove() const {
    HWND top = platform::test::TopModalWindow();
    return top == Dlg->GetSafeHwnd() ? nullptr : top;
  }

  dspsim::DeviceState Initial = dspsim::FactoryState("VD2-DSP12", "V1.00");
  dspsim::DeviceState Final;
  dspsim::Simulator* Sim = nullptr;
  ScriptedMainWindow* Dlg = nullptr;
};

}  // namespace main_window_test
