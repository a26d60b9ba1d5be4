// The simulated device on both of the program's links at once: one simulator served over TCP on
// 127.0.0.1 and plugged into the loopback HID bus, with the link drops a soak injects and the
// swap of the device for another one in its place.
#pragma once

#include "dspsim/device_state.h"
#include "dspsim/hid_endpoint.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"

#include <cstdint>
#include <cstdio>
#include <memory>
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
  uint16_t TcpPort() const { return Port; }

  // Another device takes this one's place, as when a technician pulls one out and connects the
  // next: both links drop, and the new device answers on the same TCP port and, when the old
  // one was plugged in, on the HID bus. Its frame counters start from zero. False with the
  // reason when the port could not be bound again or the bus refused the device.
  bool Replace(dspsim::DeviceState state, std::string& error);

  // The network drops the TCP connection; the device stays reachable for a reconnect.
  void DropTcp() { Now->Tcp.CloseConnection(); }
  void UnplugHid() { Now->Hid.Unplug(); }
  bool PlugHid() { return Now->Hid.Plug(); }
  bool HidPlugged() const { return Now->Hid.Plugged(); }
  bool TcpConnected() const { return Now->Tcp.Connected(); }

  // Every frame in and out, and every fault, to the stream (which the device does not own).
  void LogFrames(std::FILE* stream);

  dspsim::DeviceState State() const { return Now->Sim.State(); }
  dspsim::FrameCounters Counters() const { return Now->Sim.Counters(); }

 private:
  // One device on both links.
  struct Served {
    Served(dspsim::DeviceState state, uint16_t port);
    ~Served();
    dspsim::Simulator Sim;
    dspsim::TcpServer Tcp;
    dspsim::HidEndpoint Hid;
  };

  std::unique_ptr<Served> Now;
  // 0 until the first start picks a free port; the device that replaces it takes the same one.
  uint16_t Port = 0;
  std::FILE* Log = nullptr;
};

}  // namespace soak
