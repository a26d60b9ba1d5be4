// Plugs the simulated device into the platform's loopback HID bus, as the device appears on
// USB: a HID device with 65-byte reports whose product id tells normal from upgrade mode. The
// bus lives in the process, so the program (or a test) that talks to it runs beside it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "link/device_settings.h"
#include "platform/hid_loopback.h"
#include "reply_schedule.h"
#include "simulator.h"

namespace dspsim {

struct HidEndpointOptions {
  std::wstring path = L"\\\\?\\hid#vid_dspsim#1";
  // The ids the program looks for.
  uint16_t vendor_id = HID_VENDOR_ID;
  uint16_t product_id = HID_PRODUCT_ID;
  uint16_t upgrade_product_id = HID_UPGRADE_PRODUCT_ID;
  // Pause between two reply reports; 0 sends them back to back, as the device does.
  uint32_t frame_gap_ms = 0;
  // How long a restarting device stays away before it is plugged in again.
  uint32_t restart_ms = 300;
};

class HidEndpoint {
 public:
  HidEndpoint(Simulator& simulator, HidEndpointOptions options);
  ~HidEndpoint();
  HidEndpoint(const HidEndpoint&) = delete;
  HidEndpoint& operator=(const HidEndpoint&) = delete;

  // Plugs the device in, with the product id of the mode the device is in, and serves it.
  // False when the bus refuses the device (its path is taken).
  bool Plug();
  // Pulls the device out; it stays away until Plug.
  void Unplug();
  bool plugged() const;
  uint16_t product_id() const { return product_id_.load(); }

 private:
  using Clock = std::chrono::steady_clock;

  bool PlugLocked();
  void UnplugLocked();
  void Run();
  void Serve(platform::hid::LoopbackDevice& device);
  void SendDue(platform::hid::LoopbackDevice& device);
  // Carries out the disconnect or restart that a delivery ended with.
  void Finish(AfterDelivery after);

  Simulator& simulator_;
  HidEndpointOptions options_;
  mutable std::mutex mutex_;
  std::shared_ptr<platform::hid::LoopbackDevice> device_;
  std::atomic<uint16_t> product_id_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
  ReplySchedule replies_;
  // When a restarting device comes back; none while no restart is under way.
  std::optional<Clock::time_point> replug_at_;
};

}  // namespace dspsim
