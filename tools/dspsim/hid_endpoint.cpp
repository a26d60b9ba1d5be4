/*
 * One thread serves the device: each pass of Run waits briefly for a report, hands it to the
 * simulator, queues the answers in Replies and sends those that are due. A delivery that ends in a
 * disconnect or restart unplugs the device, and a restart also sets ReplugAt for Run to act on.
 * Mutex guards Device, ReplugAt and Unplugs against callers of Plug and Unplug; Replies needs no
 * lock because the serving thread alone uses it once running.
 */
#include "dspsim/hid_endpoint.h"

#include "platform/modal.h"

#include <algorithm>

namespace dspsim {

namespace {

// The longest the serving thread waits for a report before it looks at its other work.
constexpr auto kPollSlice = std::chrono::milliseconds(20);
// How long a report may wait for the program to make room in its read buffers.
constexpr DWORD kSendTimeoutMs = 2000;

}  // namespace

HidEndpoint::HidEndpoint(Simulator& simulator, HidEndpointOptions options)
    : Served(simulator), Options(std::move(options)), Replies(Options.FrameGapMs) {
  // Started here, once every member the thread uses exists.
  Thread = std::thread([this] { Run(); });
}

// Stop is set before Unplug so the loop starts no new replug; one already under way sees the
// raised Unplugs count and undoes itself.
HidEndpoint::~HidEndpoint() {
  Stop = true;
  Unplug();
  HANDLE ended = &Ended;
  platform::WaitWhileHandlingSentMessages(1, &ended, INFINITE);
  Thread.join();
}

bool HidEndpoint::Plug() {
  {
    std::lock_guard lock(Mutex);
    if (Device && Device->IsPlugged()) return true;
  }
  return PlugNow();
}

void HidEndpoint::Unplug() {
  std::shared_ptr<platform::hid::LoopbackDevice> device;
  {
    std::lock_guard lock(Mutex);
    // Cancels a restart that is still waiting; the count below catches one that Run has already
    // begun.
    ReplugAt.reset();
    ++Unplugs;
    device = TakeDeviceLocked();
  }
  UnplugNow(std::move(device));
}

bool HidEndpoint::Plugged() const {
  std::lock_guard lock(Mutex);
  return Device && Device->IsPlugged();
}

bool HidEndpoint::PlugNow(std::optional<unsigned> unplugsSeen) {
  platform::hid::LoopbackDeviceInfo info;
  info.Path = Options.Path;
  info.VendorId = Options.VendorId;
  info.ProductId = Served.UpgradeMode() ? Options.UpgradeProductId : Options.ProductId;
  // The bus refuses a second device on the path, so of two plugs at once only one succeeds.
  std::shared_ptr<platform::hid::LoopbackDevice> device = platform::hid::PlugLoopbackDevice(info);
  if (!device) return false;
  bool pulledOut = false;
  {
    std::lock_guard lock(Mutex);
    // Pulled out while it came back from a restart: it stays away.
    pulledOut = unplugsSeen && *unplugsSeen != Unplugs;
    if (!pulledOut) {
      Device = device;
      UsbProductId = info.ProductId;
      ReplugAt.reset();
    }
  }
  if (pulledOut) {
    device->Unplug();
    return false;
  }
  Served.Note("usb", info.ProductId == Options.UpgradeProductId ? "plugged in, upgrade mode" : "plugged in");
  return true;
}

// The caller holds Mutex. Emptying the member means that of two threads unplugging at once, one
// gets the device and the other null.
std::shared_ptr<platform::hid::LoopbackDevice> HidEndpoint::TakeDeviceLocked() {
  std::shared_ptr<platform::hid::LoopbackDevice> device = std::move(Device);
  Device.reset();
  return device;
}

void HidEndpoint::UnplugNow(std::shared_ptr<platform::hid::LoopbackDevice> device) {
  if (!device) return;
  device->Unplug();
  Served.Note("usb", "unplugged");
}

void HidEndpoint::Run() {
  while (!Stop) {
    std::shared_ptr<platform::hid::LoopbackDevice> device;
    bool replugDue = false;
    unsigned unplugs = 0;
    {
      std::lock_guard lock(Mutex);
      replugDue = ReplugAt && Clock::now() >= *ReplugAt;
      unplugs = Unplugs;
      // This copy keeps the device alive through Serve even if Unplug empties the member
      // meanwhile.
      if (Device && Device->IsPlugged()) device = Device;
    }
    if (!Stop && replugDue && !device && !PlugNow(unplugs)) {
      std::lock_guard lock(Mutex);
      // A refused replug is not retried; the device then waits for Plug.
      ReplugAt.reset();
    }
    if (!device) {
      Replies.Clear();
      Served.ForgetReplies(Link::kUsb);
      std::this_thread::sleep_for(kPollSlice / 4);
      continue;
    }
    Serve(*device);
  }
  Ended.Set();
}

void HidEndpoint::Serve(platform::hid::LoopbackDevice& device) {
  // A reply due in 7 ms shortens the wait to 7; with none queued it is the full 20.
  const auto wait = std::min(Replies.TimeToNext().value_or(kPollSlice), kPollSlice);
  const std::optional<std::vector<BYTE>> report = device.ReceiveReport(static_cast<DWORD>(wait.count()));
  if (report) Replies.Add(Served.Receive(DecodeUsbReport(*report), Link::kUsb));
  // Asked on every pass, since a pause can end without a new report arriving.
  Replies.Add(Served.TakeResumed(Link::kUsb));
  SendDue(device);
}

void HidEndpoint::SendDue(platform::hid::LoopbackDevice& device) {
  const AfterDelivery after = Replies.SendDue([&](const std::vector<uint8_t>& bytes) {
    if (device.SendReport(bytes, kSendTimeoutMs))
      Served.NoteSent(Link::kUsb, bytes);
    else
      Served.Note("usb", "report not taken by the program");
    // True even after a failed send: false would keep the frame queued and hold back those behind
    // it.
    return true;
  });
  if (after != AfterDelivery::kNothing) Finish(after);
}

void HidEndpoint::Finish(AfterDelivery after) {
  std::shared_ptr<platform::hid::LoopbackDevice> device;
  {
    std::lock_guard lock(Mutex);
    device = TakeDeviceLocked();
    if (after == AfterDelivery::kRestart)
      ReplugAt = Clock::now() + std::chrono::milliseconds(Options.RestartMs);
  }
  UnplugNow(std::move(device));
}

}  // namespace dspsim
