// TrackMouseEvent: the leave and hover reports of one request per thread.
#include "core_internal.h"

#include "platform/clock.h"

#include <cstdlib>

namespace platform::detail {
namespace {

constexpr DWORD kDefaultHoverMs = 400;
// The pointer rests while it stays within this many pixels of where the wait began.
constexpr int kHoverSlack = 2;

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsWindow(hwnd)) PostMessageW(hwnd, message, wParam, lParam);
}

// Starts a full wait from now, with the given point as the new centre for kHoverSlack.
void StartHoverWait(ThreadQueue& q, POINT screen) {
  q.Track.HoverPoint = screen;
  q.Track.HoverDue = NowMs() + q.Track.HoverTime;
}

HWND WindowUnderPointer(ThreadQueue& q) {
  if (q.PointerAway) return nullptr;
  std::lock_guard lock(TreeLock());
  Window* w = WindowAtPoint(q, q.Cursor);
  return w ? w->Handle : nullptr;
}

}  // namespace

// Checks a pointer position against the thread's request. Leaving the tracked window ends the
// whole request, including a pending hover, so the program must ask again to get further reports.
void FollowPointer(ThreadQueue& q, HWND under, POINT screen) {
  MouseTrack& t = q.Track;
  if (!t.Hwnd || !t.Flags) return;
  if (under != t.Hwnd) {
    HWND left = t.Hwnd;
    bool leave = t.Flags & TME_LEAVE;
    // Resets the request before the message is posted; the handle and the leave flag were copied
    // because t is a reference to it.
    t = MouseTrack{};
    if (leave) Post(left, WM_MOUSELEAVE, 0, 0);
    return;
  }
  // The distance is taken from where the wait began, not from the last position, so slow drift
  // adds up. With a 400 ms wait begun at 1000, a move of 2 pixels changes nothing, while one of 3
  // pixels at 1300 moves the due time to 1700.
  if ((t.Flags & TME_HOVER) && (std::abs(screen.x - t.HoverPoint.x) > kHoverSlack ||
                                std::abs(screen.y - t.HoverPoint.y) > kHoverSlack))
    StartHoverWait(q, screen);
}

// Fills msg and returns true if the hover wait has run out with the pointer still on the window.
bool TakeDueHover(ThreadQueue& q, MSG* msg) {
  MouseTrack& t = q.Track;
  if (!(t.Flags & TME_HOVER) || t.HoverDue > NowMs()) return false;
  HWND hwnd = t.Hwnd;
  // The hover is used up before the checks below, so it is reported at most once for a request,
  // and not at all if the pointer is elsewhere. A leave request on the same window stays in force.
  t.Flags &= ~TME_HOVER;
  if (!t.Flags) t.Hwnd = nullptr;
  if (!IsWindow(hwnd) || WindowUnderPointer(q) != hwnd) return false;
  POINT p = q.Cursor;
  ScreenToClient(hwnd, &p);
  *msg = MSG{hwnd,
             WM_MOUSEHOVER,
             static_cast<WPARAM>(q.Buttons | q.KeyState),
             MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)),
             static_cast<DWORD>(NowMs()),
             q.Cursor};
  return true;
}

std::uint64_t NextHoverDue(ThreadQueue& q) {
  return (q.Track.Flags & TME_HOVER) ? q.Track.HoverDue : kNoDeadline;
}

}  // namespace platform::detail

using namespace platform::detail;

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
  ThreadQueue& q = CurrentQueue();
  MouseTrack& t = q.Track;
  if (track->dwFlags & TME_QUERY) {
    *track = TRACKMOUSEEVENT{sizeof(TRACKMOUSEEVENT), t.Hwnd ? t.Flags : 0, t.Hwnd, t.HoverTime};
    return TRUE;
  }
  const DWORD parts = track->dwFlags & (TME_HOVER | TME_LEAVE);
  if (track->dwFlags & TME_CANCEL) {
    if (t.Hwnd == track->hwndTrack) {
      // Drops just the parts named: cancelling the hover keeps the leave. A cancel for a window
      // that is not tracked changes nothing and still succeeds.
      t.Flags &= ~parts;
      if (!t.Flags) t = MouseTrack{};
    }
    return TRUE;
  }
  if (!IsWindow(track->hwndTrack)) return FALSE;
  if (!parts) return TRUE;
  if (WindowUnderPointer(q) != track->hwndTrack) {
    // Asked while the pointer is elsewhere: the leave is reported at once.
    if (parts & TME_LEAVE) Post(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  // A request for another window replaces the old one without a leave report. For the same window
  // the parts add up, so asking for the hover keeps an earlier leave request.
  if (t.Hwnd != track->hwndTrack) t = MouseTrack{};
  t.Hwnd = track->hwndTrack;
  t.Flags |= parts;
  if (parts & TME_HOVER) {
    t.HoverTime = track->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverMs : track->dwHoverTime;
    // Asking again for the hover restarts the wait, even if one was already running.
    StartHoverWait(q, q.Cursor);
    WakeQueue(q);
  }
  return TRUE;
}
