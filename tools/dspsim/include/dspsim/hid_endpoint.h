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

#include "dspsim/reply_schedule.h"
#include "dspsim/simulator.h"
#include "platform/sync.h"
#include "protocol/device_settings.h"
#include "test_support/hid_loopback.h"

namespace dspsim {

struct HidEndpointOptions {
  std::wstring Path = L"\\\\?\\hid#vid_dspsim#1";
  // The ids the program looks for.
  uint16_t VendorId = HID_VENDOR_ID;
  uint16_t ProductId = HID_PRODUCT_ID;
  uint16_t UpgradeProductId = HID_UPGRADE_PRODUCT_ID;
  // Pause between two reply reports; 0 sends them back to back, as the device does.
  uint32_t FrameGapMs = 0;
  // How long a restarting device stays away before it is plugged in again.
  uint32_t RestartMs = 300;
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
  bool Plugged() const;
  uint16_t ProductId() const { return UsbProductId.load(); }

 private:
  using Clock = std::chrono::steady_clock;

  // Plugging and unplugging tell the program's windows at once (a message sent to their
  // thread), so they run outside the lock: a UI thread that waits for the lock never holds up the
  // notice it must handle.
  // With unplugsSeen, a replug of a restart: undone when Unplug came meanwhile.
  bool PlugNow(std::optional<unsigned> unplugsSeen = std::nullopt);
  void UnplugNow(std::shared_ptr<platform::hid::LoopbackDevice> device);
  std::shared_ptr<platform::hid::LoopbackDevice> TakeDeviceLocked();
  void Run();
  void Serve(platform::hid::LoopbackDevice& device);
  void SendDue(platform::hid::LoopbackDevice& device);
  // Carries out the disconnect or restart that a delivery ended with.
  void Finish(AfterDelivery after);

  Simulator& Served;
  HidEndpointOptions Options;
  mutable std::mutex Mutex;
  std::shared_ptr<platform::hid::LoopbackDevice> Device;
  std::atomic<uint16_t> UsbProductId{0};
  std::atomic<bool> Stop{false};
  // Set when the serving thread has ended: the destructor waits for it handling the messages
  // sent to its thread, as the serving thread may be telling that thread of an unplug.
  platform::Event Ended{true, false};
  std::thread Thread;
  ReplySchedule Replies;
  // When a restarting device comes back; none while no restart is under way.
  std::optional<Clock::time_point> ReplugAt;
  // Counts the calls of Unplug, so a replug that raced one is undone.
  unsigned Unplugs = 0;
};

}  // namespace dspsim
