/*
 * Frames a command for the link in use and puts it into that link's out ring. USB is taken while
 * UsbConnected is 1, TCP otherwise, even when neither is up. Too long a payload raises an alert; a
 * held-back command or a full ring only returns false.
 */
#include "link/queue_command.h"

#include "link/link_rings.h"
#include "link/link_state.h"

#include <atomic>
#include <mutex>

const wchar_t* const kUsbPayloadTooLongText = L"USB发送buff越界!";
const wchar_t* const kTcpPayloadTooLongText = L"串口发送buff越界： 1234";

namespace {

// Codes up to this one form the normal command set, held back during a firmware upgrade.
constexpr BYTE kLastNormalCommand = 0x1C;

// Filling a slot and publishing it must be one step; otherwise two threads could write the same
// slot.
std::mutex QueueLock;
std::atomic<LinkAlertHook> AlertHook{nullptr};

enum class Outcome { kQueued, kDropped, kUsbTooLong, kTcpTooLong };

bool HeldBackByUpgrade(std::span<const BYTE> payload) {
  // Reads payload[0], so the payload must not be empty; QueueCommand has checked that.
  return UpgradeMode.load() == 1 && payload[0] <= kLastNormalCommand;
}

Outcome UsbQueueFrame(std::span<const BYTE> payload) {
  if (HeldBackByUpgrade(payload)) return Outcome::kDropped;
  if (payload.size() > static_cast<std::size_t>(kUsbMaxPayload)) return Outcome::kUsbTooLong;
  auto& slot = UsbOutRing.WriteSlot();
  FrameUsbReport(slot.Bytes, payload);
  slot.Length = kUsbReportSize;
  return UsbOutRing.Publish() ? Outcome::kQueued : Outcome::kDropped;
}

Outcome TcpQueueFrame(std::span<const BYTE> payload) {
  if (HeldBackByUpgrade(payload)) return Outcome::kDropped;
  if (payload.size() > static_cast<std::size_t>(kTcpOutMaxPayload)) return Outcome::kTcpTooLong;
  auto& slot = TcpOutRing.WriteSlot();
  slot.Length = FrameTcpOut(slot.Bytes, payload);
  return TcpOutRing.Publish() ? Outcome::kQueued : Outcome::kDropped;
}

}  // namespace

void SetLinkAlertHook(LinkAlertHook hook) {
  AlertHook.store(hook);
}

void ShowLinkAlert(const wchar_t* text) {
  // The hook is loaded once, so clearing it meanwhile cannot make this call a null pointer.
  if (auto hook = AlertHook.load()) hook(text);
}

bool QueueCommand(std::span<const BYTE> payload) {
  if (payload.empty()) return false;
  Outcome outcome;
  {
    std::lock_guard lock(QueueLock);
    outcome = UsbConnected.load() == 1 ? UsbQueueFrame(payload) : TcpQueueFrame(payload);
  }
  const wchar_t* text = nullptr;
  if (outcome == Outcome::kUsbTooLong) text = kUsbPayloadTooLongText;
  if (outcome == Outcome::kTcpTooLong) text = kTcpPayloadTooLongText;
  // Called after the lock is released, so a hook that waits for the user holds up no other
  // command.
  if (text != nullptr) ShowLinkAlert(text);
  return outcome == Outcome::kQueued;
}

bool QueueCommand(int n, const BYTE* payload) {
  if (n <= 0 || payload == nullptr) return false;
  return QueueCommand(std::span<const BYTE>(payload, static_cast<std::size_t>(n)));
}
