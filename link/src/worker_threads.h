// What the USB and TCP links share: the stop request of a link's threads, the start and the
// join of a worker thread, and the dispatchers' view of the host, which shows the save
// confirmation without holding up the dispatcher.
#pragma once

#include <algorithm>

#include "link/frame_ring.h"
#include "link/link_host.h"
#include "platform/sync.h"
#include "platform/thread.h"

#include <atomic>
#include <mutex>
#include <vector>

// The stop request of one link's threads. Every sleep of a worker is a wait on it, so the
// request ends the sleep at once.
class StopRequest {
 public:
  // Clears the request for a new start.
  void Clear();
  void Request();
  bool Requested() const { return IsRequested.load(); }
  // Sleeps up to ms; true when the stop was requested before or during the sleep.
  bool Sleep(DWORD ms);

 private:
  std::atomic<bool> IsRequested{false};
  platform::Event Wake{true, false};
};

// The pause after one round of a thread that searches or waits for something no event tells:
// the thread's short pause while its rounds find work, doubled after each round that finds none
// up to kLongestIdlePauseMs, and the first round with work is back to the short pause.
class IdlePause {
 public:
  static constexpr DWORD kLongestIdlePauseMs = 100;

  explicit IdlePause(DWORD busyMs) : BusyMs(busyMs), NextMs(busyMs) {}
  // Sleeps after a round; true when the stop was requested before or during the sleep.
  bool After(bool worked, StopRequest& stop) {
    NextMs = worked ? BusyMs : std::min<DWORD>(NextMs * 2, kLongestIdlePauseMs);
    return stop.Sleep(NextMs);
  }

 private:
  DWORD BusyMs;
  DWORD NextMs;
};

// The pause after one round of a thread that drains a ring: after a round with work the thread's
// short pause, which keeps the pace of its sends and dispatches; after a round with none, a wait
// for the ring's wake-up (a frame handed over, its link up, the stop), so an idle link costs the
// thread no wake-ups. The stop ends either.
template <std::size_t SlotSize>
void PauseAfterRound(bool worked, FrameRing<SlotSize>& ring, StopRequest& stop, DWORD busyMs) {
  if (worked) {
    stop.Sleep(busyMs);
  } else if (!stop.Requested()) {
    ring.WaitForWake(INFINITE);
  }
}

// True when 49 frames wait: a producer holds its next frame back until the consumer frees a
// slot, so nothing received is lost to a full ring.
template <std::size_t SlotSize>
bool RingFull(const FrameRing<SlotSize>& ring) {
  return (ring.WriteIndex() + 1) % kRingSlots == ring.ReadIndex();
}

// Threads of one link, started suspended with automatic deletion off, joined at the stop.
class WorkerThreads {
 public:
  // Starts proc(&host) at the priority: created suspended, then resumed.
  void Start(AFX_THREADPROC proc, LinkHost& host, int priority);
  // Waits (through the host) for every thread's end, in start order, and deletes them.
  void JoinAll(LinkHost& host);

 private:
  std::vector<CWinThread*> Threads;
};

// Gives the calling thread the UI language of the settings; each worker does so first.
void TakeLinkLanguage(const LinkSettings& settings);

// Shows the save confirmation on a thread of its own, so the dispatcher that received it goes
// on dispatching while the box is open. One box at a time: a confirmation that arrives while
// the box is still open is the one already shown.
class ConfirmationBox {
 public:
  void Show(LinkHost& host, const LinkSettings& settings);
  // Waits (through the host) until the box thread has ended.
  void Join(LinkHost& host);

 private:
  static UINT Run(LPVOID box);

  std::mutex Mutex;
  CWinThread* Thread = nullptr;
  std::atomic<bool> Open{false};
  LinkHost* Host = nullptr;
  const LinkSettings* Settings = nullptr;
};

// The host as a dispatcher hands it the replies: everything goes through, except that the
// save confirmation is shown by the link's ConfirmationBox.
class DispatcherEvents : public ReplyEvents {
 public:
  DispatcherEvents(LinkHost& host, ConfirmationBox& box, const LinkSettings& settings)
      : Host(host), Box(box), Settings(settings) {}
  void DeviceIdentified() override { Host.DeviceIdentified(); }
  void ParamImageRead() override { Host.ParamImageRead(); }
  void SystemBlockRead() override { Host.SystemBlockRead(); }
  void ChannelNameChanged(int output) override { Host.ChannelNameChanged(output); }
  void UpgradeModeRequested() override { Host.UpgradeModeRequested(); }
  void SaveConfirmed() override { Box.Show(Host, Settings); }
  void FirmwareTransferEnded() override { Host.FirmwareTransferEnded(); }

 private:
  LinkHost& Host;
  ConfirmationBox& Box;
  const LinkSettings& Settings;
};
