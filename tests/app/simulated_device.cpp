/*
 * Puts a simulator behind either a TCP server or a HID endpoint and keeps the link settings for
 * reaching it. Only the chosen link's object is created; the other pointer stays null, which makes
 * the TCP calls do nothing over HID.
 */
#include "simulated_device.h"

#include "dspsim/fault_script.h"
#include "platform/codepage.h"

#include <algorithm>

#include <string>

namespace main_window_test {

SimulatedDevice::SimulatedDevice(Link link, dspsim::DeviceState state, std::uint16_t tcpPort)
    : Sim(std::move(state)) {
  if (link == Link::kTcp) {
    dspsim::TcpServerOptions options;
    options.Port = tcpPort;
    options.FrameGapMs = 0;
    Server = std::make_unique<dspsim::TcpServer>(Sim, options);
    std::string error;
    EXPECT_TRUE(Server->Start(error)) << error;
    // Read after Start, since port 0 becomes a real port only there.
    Reach = SettingsFor(Server->Port());
  } else {
    Hid = std::make_unique<dspsim::HidEndpoint>(Sim, dspsim::HidEndpointOptions{});
    EXPECT_TRUE(Hid->Plug());
    Reach = SettingsFor(kNoTcpDevice);
  }
}

SimulatedDevice::~SimulatedDevice() {
  if (Hid) Hid->Unplug();
}

void SimulatedDevice::StopServing() {
  if (Server) Server->Stop();
}

void SimulatedDevice::CloseConnection() {
  if (Server) Server->CloseConnection();
}

void SimulatedDevice::AddFault(const char* rule) {
  std::string error;
  const auto parsed = dspsim::ParseFaultRule(rule, error);
  // A failed parse returns from here without adding a rule.
  ASSERT_TRUE(parsed) << error;
  Sim.AddFault(*parsed);
}

DeviceName DeviceNameOf(const std::wstring& name) {
  // Zero-filled first, so a short name is followed by zeros.
  DeviceName bytes{};
  WideCharToMultiByte(936, 0, name.c_str(), static_cast<int>(name.size()), bytes.data(), kDeviceNameSize,
                      nullptr, nullptr);
  return bytes;
}

bool SlotHasName(const dspsim::PresetSlot& slot, const DeviceName& name) {
  return std::equal(name.begin(), name.end(), slot.Name.begin(),
                    [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

}  // namespace main_window_test
