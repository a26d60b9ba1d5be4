#include "link/sync_ticks.h"

#include "link/device_commands.h"
#include "link/link_state.h"
#include "link/reply_dispatch.h"
#include "link/tcp_link.h"

#include <cstdint>

int HeartbeatTicks = 0;

namespace {

constexpr int kHeartbeatPeriod = 30;
constexpr int kReadStarted = 8;
constexpr int kRepeatEvery = 10;  // watchdog ticks of 100 ms
constexpr int kMaxRepeats = 3;
constexpr int kGiveUpAfter = 40;

// Repeats of the connect-time read so far.
int ReadRepeats = 0;
// LinkConnections as the last tick saw it.
std::uint32_t ConnectionsSeen = 0;
// Whether the last tick saw the HID device in use.
bool UsbInUseSeen = false;

// Asks for the parameter image from its start. The progress starts again before the request goes:
// the packets of its answer, which the link's threads may take before this thread goes on, count
// from there.
void RequestRead() {
  ReadCompleteSent = 0;
  ProgressPermille = 0;
  RequestParamImage(FALSE);
}

}  // namespace

PollResult RunPollTick(bool linkUp, int& syncState) {
  // A link that came up since the last tick is a new connection, even when the tick never saw
  // the link down (TCP lost and the HID device opened within one tick): it starts as one. So is
  // the HID device lost while a TCP connection made during its search stays up: the link never
  // goes down, but the frames now reach the TCP device.
  const std::uint32_t connections = LinkConnections.load();
  const bool usbInUse = UsbConnected.load() == 1;
  const bool newConnection = connections != ConnectionsSeen || (UsbInUseSeen && !usbInUse);
  ConnectionsSeen = connections;
  UsbInUseSeen = usbInUse;
  if (linkUp && !newConnection) {
    // A poll the TCP device leaves unanswered counts towards its silence; a poll held back
    // (an upgrade) does not.
    if (HeartbeatTicks == 0 && RequestDeviceInfo() && UsbConnected.load() == 0) LinkClient.NotePollSent();
    HeartbeatTicks = (HeartbeatTicks + 1) % kHeartbeatPeriod;
  } else {
    if (syncState == kReadStarted && IsImageReadInProgress()) ProgressPermille = 1000;
    HeartbeatTicks = 0;
    DeviceIdentified = 0;
    MediaVersionReceived = 0;
    // A store asked of the device that went is not made on the next one after its read.
    SaveModeRequest = 0;
    syncState = 0;
  }
  return StartConnectRead(syncState) ? PollResult::kReadStarted : PollResult::kNothing;
}

bool StartConnectRead(int& syncState) {
  if (syncState != 0 || DeviceIdentified.load() != 1) return false;
  syncState = kReadStarted;
  ReadRepeats = 0;
  // A read starts with its whole patience: a count left by a read its link lost would give this
  // one up early.
  ReadRetryTicks = 0;
  RequestRead();
  return true;
}

void RequestReadAgain() {
  ReadRepeats = 0;
  ReadRetryTicks = 0;
  RequestRead();
}

WatchdogResult RunReadWatchdogTick() {
  if (DeviceIdentified.load() == 0) return WatchdogResult::kWaiting;
  const int ticks = ++ReadRetryTicks;
  if (ticks > kGiveUpAfter) {
    ProgressPermille = 1000;
    ReadRetryTicks = 0;
    return WatchdogResult::kGaveUp;
  }
  if (ticks % kRepeatEvery == 0 && ReadRepeats < kMaxRepeats) {
    ++ReadRepeats;
    RequestRead();
    return WatchdogResult::kRequestedAgain;
  }
  return WatchdogResult::kWaiting;
}

void ResetSyncTicks() {
  HeartbeatTicks = 0;
  ReadRepeats = 0;
  ConnectionsSeen = 0;
  UsbInUseSeen = false;
}
