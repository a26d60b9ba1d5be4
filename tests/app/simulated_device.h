// The simulated device a main-window test talks to, over TCP on 127.0.0.1 or the loopback HID
// bus, and the window's standing as the program's main window.
#pragma once

#include "dspsim/device_state.h"
#include "dspsim/hid_endpoint.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "main_window_fixture.h"

#include <memory>
#include <string>

namespace main_window_test {

class SimulatedDevice {
 public:
  enum class Link { kTcp, kHid };

  SimulatedDevice(Link link, dspsim::DeviceState state) : Sim(std::move(state)) {
    if (link == Link::kTcp) {
      dspsim::TcpServerOptions options;
      options.Port = 0;
      options.FrameGapMs = 0;
      Server = std::make_unique<dspsim::TcpServer>(Sim, options);
      std::string error;
      EXPECT_TRUE(Server->Start(error)) << error;
      Reach = SettingsFor(Server->Port());
    } else {
      Hid = std::make_unique<dspsim::HidEndpoint>(Sim, dspsim::HidEndpointOptions{});
      EXPECT_TRUE(Hid->Plug());
      Reach = SettingsFor(kNoTcpDevice);
    }
  }
  ~SimulatedDevice() {
    if (Hid) Hid->Unplug();
  }
  dspsim::Simulator& Simulator() { return Sim; }
  dspsim::DeviceState State() const { return Sim.State(); }
  const LinkSettings& Settings() const { return Reach; }

 private:
  dspsim::Simulator Sim;
  std::unique_ptr<dspsim::TcpServer> Server;
  std::unique_ptr<dspsim::HidEndpoint> Hid;
  LinkSettings Reach;
};

// The window is the program's main window (AfxGetMainWnd) while the object lives: the
// secondary dialogs send it their actions.
class AsMainWindow {
 public:
  explicit AsMainWindow(CWnd& window) { platform::SetMainWnd(&window); }
  ~AsMainWindow() { platform::SetMainWnd(nullptr); }
  AsMainWindow(const AsMainWindow&) = delete;
  AsMainWindow& operator=(const AsMainWindow&) = delete;
};

}  // namespace main_window_test
