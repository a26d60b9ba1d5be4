/*
 * Serves one simulator over TCP and HID together and swaps it whole: Replace destroys simulator
 * and endpoints and builds new ones on the port Start learned, so Start must come first.
 */
#include "soak_device.h"

namespace soak {

namespace {

dspsim::TcpServerOptions OnPort(uint16_t port) {
  dspsim::TcpServerOptions options;
  options.Port = port;
  return options;
}

}  // namespace

DualLinkDevice::Served::Served(dspsim::DeviceState state, uint16_t port)
    : Sim(std::move(state)), Tcp(Sim, OnPort(port)), Hid(Sim, dspsim::HidEndpointOptions{}) {}

DualLinkDevice::Served::~Served() {
  // Both links end here, while the simulator they were built on still exists.
  Hid.Unplug();
  Tcp.Stop();
}

DualLinkDevice::DualLinkDevice(dspsim::DeviceState state)
    : Now(std::make_unique<Served>(std::move(state), 0)) {}

DualLinkDevice::~DualLinkDevice() = default;

bool DualLinkDevice::Start(std::string& error) {
  if (!Now->Tcp.Start(error)) return false;
  Port = Now->Tcp.Port();
  if (!Now->Hid.Plug()) {
    error = "the loopback HID bus refused the device";
    return false;
  }
  return true;
}

bool DualLinkDevice::Replace(dspsim::DeviceState state, std::string& error) {
  // Read before the reset destroys the endpoint that knows it; a device unplugged at the swap gets
  // an unplugged successor.
  const bool plugged = Now->Hid.Plugged();
  // The old device leaves both links before the new one binds its port and takes its place on
  // the bus.
  Now.reset();
  Now = std::make_unique<Served>(std::move(state), Port);
  // The new simulator has not been given the stream; set before Start, it covers the first frames.
  Now->Sim.Log().SetStream(Log);
  if (!Now->Tcp.Start(error)) return false;
  if (plugged && !Now->Hid.Plug()) {
    error = "the loopback HID bus refused the new device";
    return false;
  }
  return true;
}

void DualLinkDevice::LogFrames(std::FILE* stream) {
  Log = stream;
  Now->Sim.Log().SetStream(stream);
}

}  // namespace soak
