#include "soak_device.h"

namespace soak {

namespace {

dspsim::TcpServerOptions AnyFreePort() {
  dspsim::TcpServerOptions options;
  options.Port = 0;
  return options;
}

}  // namespace

DualLinkDevice::DualLinkDevice(dspsim::DeviceState state)
    : Sim(std::move(state)), Tcp(Sim, AnyFreePort()), Hid(Sim, dspsim::HidEndpointOptions{}) {}

DualLinkDevice::~DualLinkDevice() {
  Hid.Unplug();
  Tcp.Stop();
}

bool DualLinkDevice::Start(std::string& error) {
  if (!Tcp.Start(error)) return false;
  if (!Hid.Plug()) {
    error = "the loopback HID bus refused the device";
    return false;
  }
  return true;
}

}  // namespace soak
