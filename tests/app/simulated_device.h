// The simulated device of a main-window test, over TCP on 127.0.0.1 (a port of its own) or on
// the loopback HID bus, with the link settings that reach it.
#pragma once

#include "dspsim/device_state.h"
#include "dspsim/hid_endpoint.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "main_window_fixture.h"
#include "protocol/commands.h"

#include <cstdint>
#include <memory>
#include <string>

namespace main_window_test {

class SimulatedDevice {
 public:
  enum class Link { kTcp, kHid };

  // Over TCP on tcpPort, 0 taking a free one.
  SimulatedDevice(Link link, dspsim::DeviceState state, std::uint16_t tcpPort = 0);
  ~SimulatedDevice();

  dspsim::Simulator& Simulator() { return Sim; }
  dspsim::DeviceState State() const { return Sim.State(); }
  const LinkSettings& Settings() const { return Reach; }
  // Adds a fault rule in the simulator's text form ("ignore cmd=0F count=0").
  void AddFault(const char* rule);
  // Over TCP the server stops and accepts no new connection; a HID device is left as it is.
  void StopServing();
  // Over TCP the present connection is closed, as by a device that drops off the network; the
  // server takes the program's next connection.
  void CloseConnection();

 private:
  dspsim::Simulator Sim;
  std::unique_ptr<dspsim::TcpServer> Server;
  std::unique_ptr<dspsim::HidEndpoint> Hid;
  LinkSettings Reach;
};

// A run of a test over one of the two links, named after it.
struct LinkCase {
  const char* Name;
  SimulatedDevice::Link Link;
};

// A preset name as the device's 20-byte field holds it (GBK, cut at the field's end).
DeviceName DeviceNameOf(const std::wstring& name);
// The device's slot holds the name's 20 bytes.
bool SlotHasName(const dspsim::PresetSlot& slot, const DeviceName& name);

}  // namespace main_window_test
