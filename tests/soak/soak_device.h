// The simulated device on both of the program's links at once: one simulator served over TCP on
// 127.0.0.1 and plugged into the loopback HID bus, with the link drops a soak injects.
#pragma once

#include "dspsim/device_state.h"
#include "dspsim/hid_endpoint.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace soak {

class DualLinkDevice {
 public:
  explicit DualLinkDevice(dspsim::DeviceState state);
  ~DualLinkDevice();
  DualLinkDevice(const DualLinkDevice&) = delete;
  DualLinkDevice& operator=(const DualLinkDevice&) = delete;

  // False with the reason when the TCP port could not be bound or the HID device not plugged.
  bool Start(std::string& error);
  uint16_t TcpPort() const { return Tcp.Port(); }

  // The network drops the TCP connection; the device stays reachable for a reconnect.
  void DropTcp() { Tcp.CloseConnection(); }
  void UnplugHid() { Hid.Unplug(); }
  bool PlugHid() { return Hid.Plug(); }
  bool HidPlugged() const { return Hid.Plugged(); }
  bool TcpConnected() const { return Tcp.Connected(); }

  // Every frame in and out, and every fault, to the stream (which the device does not own).
  void LogFrames(std::FILE* stream) { Sim.Log().SetStream(stream); }

  dspsim::DeviceState State() const { return Sim.State(); }
  dspsim::FrameCounters Counters() const { return Sim.Counters(); }

 private:
  dspsim::Simulator Sim;
  dspsim::TcpServer Tcp;
  dspsim::HidEndpoint Hid;
};

}  // namespace soak
