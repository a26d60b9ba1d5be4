// The device actions of the main window while no device is connected: each is refused with a
// message naming why, sends nothing and changes nothing; the device that connects afterwards,
// over TCP on 127.0.0.1, keeps its presets, names, source, flags and sound.
#include "answered_main_window.h"
#include "dspsim/device_state.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "link/link_rings.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "resources/resource_ids.h"
#include "simulated_device.h"
#include "ui/window_messages.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

// A port free on 127.0.0.1 that a device takes later: a server started and stopped on it.
std::uint16_t PortForLater() {
  dspsim::Simulator nobody(dspsim::FactoryState("VD2-DSP12", "V1.00"));
  // Port 0 has the system pick a free port, so the number can be read only once Start has bound
  // it.
  dspsim::TcpServer probe(nobody, {.Port = 0});
  std::string error;
  EXPECT_TRUE(probe.Start(error)) << error;
  const std::uint16_t port = probe.Port();
  probe.Stop();
  return port;
}

// SendMessage returns after the handler has run, so the caller can check its effects at once. The
// control's handle goes along as in a real notification.
void Command(CWnd& window, int id, WORD code) {
  window.SendMessage(WM_COMMAND, MAKEWPARAM(id, code),
                     reinterpret_cast<LPARAM>(platform::test::FindChild(window, id)));
}

// What names the action in the failure message; Run performs it on the open window.
struct Action {
  const char* What;
  std::function<void(CWnd&)> Run;
};

TEST_F(MainWindowTest, EveryDeviceActionWithoutADeviceIsRefusedAndNothingOfItReachesTheDeviceThatConnects) {
  const Action actions[] = {
      {"Load Sound From Device", [](CWnd& w) { w.SendMessage(WM_PRESET_ACTION, 0, 0); }},
      {"Save Sound To Device", [](CWnd& w) { w.SendMessage(WM_PRESET_ACTION, 1, 0); }},
      {"a rename of CH2", [](CWnd& w) { Command(w, ChannelSelectIds[1], BN_DOUBLECLICKED); }},
      {"the source combo",
       [](CWnd& w) {
         ::SendMessageW(platform::test::FindChild(w, kSourceComboId), CB_SETCURSEL, 3, 0);
         // CB_SETCURSEL changes the item without notifying the parent, so the selection change is
         // sent by hand.
         Command(w, kSourceComboId, CBN_SELCHANGE);
       }},
      {"the source dialog",
       [](CWnd& w) { w.SendMessage(WM_COMMAND, MAKEWPARAM(kSourceButtonId, BN_CLICKED), 0); }},
      {"a firmware upgrade", [](CWnd& w) { w.SendMessage(WM_SETUP_ACTION, 0, 0); }},
      {"the factory reset", [](CWnd& w) { w.SendMessage(WM_SETUP_ACTION, 1, 0); }},
      {"the no-signal mute switch", [](CWnd& w) { w.SendMessage(WM_SETUP_ACTION, 3, 0); }},
  };
  const std::uint16_t port = PortForLater();
  ASSERT_NE(port, 0);
  dspsim::DeviceState state = dspsim::FactoryState("VD2-DSP12", "V1.00");
  // A preset name and a source unlike the window's own make an overwrite visible in the
  // comparisons at the end.
  state.Presets[0].Name = dspsim::FixedText<sizeof(dspsim::Name)>("KEPT");
  state.InputSource = 2;
  // Copied before the state is moved into the simulator.
  const dspsim::DeviceState before = state;
  dspsim::Simulator simulator(std::move(state));
  std::unique_ptr<dspsim::TcpServer> server;

  Model.ModelCode = DeviceModel::kTwelve;
  AppMainWindow dlg(SettingsFor(port));
  dlg.ShowStartupDialog = false;
  MessageBoxRecorder boxes;
  FileDialogPicker noFile;
  std::vector<std::string> notRefused;
  int sourceItem = -1;
  // These start at values the checks below reject, so a run that ends before the script fills them
  // in fails.
  BYTE flags = 0xFF;
  int source = 0;
  bool framesQueued = true;
  std::size_t next = 0;
  HWND window = nullptr;
  // Each call runs one action and returns false to keep the window open. The call that runs the
  // last action also samples the window's state and starts the server; later calls wait until the
  // device is read and nothing is open above the window.
  dlg.Script = [&] {
    // Kept for the owner check, which comes after DoModal, when the window is gone.
    window = dlg.GetSafeHwnd();
    if (next < std::size(actions)) {
      const std::size_t boxesBefore = boxes.Requests.size();
      actions[next].Run(dlg);
      // Exactly one new box must have come. A differing count ends the condition early, so back()
      // is reached only when there is a box.
      if (boxes.Requests.size() != boxesBefore + 1 ||
          boxes.Requests.back().Text != L"No device is connected.")
        notRefused.push_back(actions[next].What);
      ++next;
      if (next < std::size(actions)) return false;
      // Sampled before the server starts, since the device's read brings its own source into the
      // model. The combo was put on item 3 by its action, so item 0 means the refusal set it back.
      sourceItem = static_cast<int>(
          ::SendMessageW(platform::test::FindChild(dlg, kSourceComboId), CB_GETCURSEL, 0, 0));
      flags = Model.DeviceFlags.load();
      source = Model.InputSource.load();
      framesQueued = !TcpOutRing.Empty() || !UsbOutRing.Empty();
      // Now a device comes: it is read, and the upload runs against it.
      server = std::make_unique<dspsim::TcpServer>(simulator, dspsim::TcpServerOptions{.Port = port});
      std::string error;
      EXPECT_TRUE(server->Start(error)) << error;
      return false;
    }
    return dlg.BlocksDecoded == 1 && dlg.Above.Open == 0;
  };
  dlg.DoModal();
  // The server is still null if the window closed before the actions were through.
  if (server) server->Stop();
  EXPECT_FALSE(dlg.TimedOut);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(notRefused.empty()) << notRefused.size() << " not refused, first: " << notRefused.front();
  EXPECT_EQ(boxes.Requests.size(), std::size(actions)) << "no other box, no \"Save the data successfully!\"";
  for (const auto& box : boxes.Requests) {
    EXPECT_EQ(box.Owner, window);
    EXPECT_EQ(box.Type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  }
  EXPECT_TRUE(noFile.Requests.empty()) << "no firmware image asked for";
  EXPECT_FALSE(framesQueued) << "nothing waits to be sent";
  EXPECT_EQ(sourceItem, 0) << "the combo shows the source in use again";
  EXPECT_EQ(source, 1);
  EXPECT_EQ(flags, 0);
  const dspsim::DeviceState after = simulator.State();
  EXPECT_EQ(after.Presets, before.Presets) << "no slot renamed or overwritten";
  EXPECT_EQ(after.ChannelNames, before.ChannelNames);
  EXPECT_EQ(after.InputSource, before.InputSource);
  EXPECT_EQ(after.Flags, before.Flags);
  EXPECT_EQ(after.Image, before.Image) << "no factory reset, nothing of the program's sound";
  // The source was 1 while no device was there; 2 can have come only from the read.
  EXPECT_EQ(Model.InputSource, before.InputSource) << "the window shows the device's source";
}

}  // namespace
}  // namespace main_window_test
