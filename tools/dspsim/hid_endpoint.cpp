#include "hid_endpoint.h"

#include <algorithm>

namespace dspsim {

namespace {

// The longest the serving thread waits for a report before it looks at its other work.
constexpr auto kPollSlice = std::chrono::milliseconds(20);
// How long a report may wait for the program to make room in its read buffers.
constexpr DWORD kSendTimeoutMs = 2000;

}  // namespace

HidEndpoint::HidEndpoint(Simulator& simulator, HidEndpointOptions options)
    : simulator_(simulator), options_(std::move(options)), replies_(options_.frame_gap_ms) {
  // Started here, once every member the thread uses exists.
  thread_ = std::thread([this] { Run(); });
}

HidEndpoint::~HidEndpoint() {
  stop_ = true;
  Unplug();
  thread_.join();
}

bool HidEndpoint::Plug() {
  std::lock_guard lock(mutex_);
  return (device_ && device_->IsPlugged()) || PlugLocked();
}

void HidEndpoint::Unplug() {
  std::lock_guard lock(mutex_);
  replug_at_.reset();
  UnplugLocked();
}

bool HidEndpoint::plugged() const {
  std::lock_guard lock(mutex_);
  return device_ && device_->IsPlugged();
}

bool HidEndpoint::PlugLocked() {
  platform::hid::LoopbackDeviceInfo info;
  info.path = options_.path;
  info.vendorId = options_.vendor_id;
  info.productId = simulator_.upgrade_mode() ? options_.upgrade_product_id : options_.product_id;
  std::shared_ptr<platform::hid::LoopbackDevice> device = platform::hid::PlugLoopbackDevice(info);
  if (!device) return false;
  device_ = std::move(device);
  product_id_ = info.productId;
  replug_at_.reset();
  simulator_.Note("usb",
                  info.productId == options_.upgrade_product_id ? "plugged in, upgrade mode" : "plugged in");
  return true;
}

void HidEndpoint::UnplugLocked() {
  if (!device_) return;
  device_->Unplug();
  device_.reset();
  simulator_.Note("usb", "unplugged");
}

void HidEndpoint::Run() {
  while (!stop_) {
    std::shared_ptr<platform::hid::LoopbackDevice> device;
    {
      std::lock_guard lock(mutex_);
      if (!stop_ && replug_at_ && Clock::now() >= *replug_at_ && !PlugLocked()) replug_at_.reset();
      if (device_ && device_->IsPlugged()) device = device_;
    }
    if (!device) {
      replies_.Clear();
      std::this_thread::sleep_for(kPollSlice / 4);
      continue;
    }
    Serve(*device);
  }
}

void HidEndpoint::Serve(platform::hid::LoopbackDevice& device) {
  const auto wait = std::min(replies_.TimeToNext().value_or(kPollSlice), kPollSlice);
  const std::optional<std::vector<BYTE>> report = device.ReceiveReport(static_cast<DWORD>(wait.count()));
  if (report) replies_.Add(simulator_.Receive(DecodeUsbReport(*report), Link::kUsb));
  SendDue(device);
}

void HidEndpoint::SendDue(platform::hid::LoopbackDevice& device) {
  const AfterDelivery after = replies_.SendDue([&](const std::vector<uint8_t>& bytes) {
    if (device.SendReport(bytes, kSendTimeoutMs))
      simulator_.NoteSent(Link::kUsb, bytes);
    else
      simulator_.Note("usb", "report not taken by the program");
    return true;
  });
  if (after != AfterDelivery::kNothing) Finish(after);
}

void HidEndpoint::Finish(AfterDelivery after) {
  std::lock_guard lock(mutex_);
  UnplugLocked();
  if (after == AfterDelivery::kRestart)
    replug_at_ = Clock::now() + std::chrono::milliseconds(options_.restart_ms);
}

}  // namespace dspsim
