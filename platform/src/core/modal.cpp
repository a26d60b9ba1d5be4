// Message loops, modal windows and the waits that keep handling sent messages.
#include "core_internal.h"

#include "platform/clock.h"
#include "platform/modal.h"
#include "platform/wnd.h"

#include <algorithm>
#include <map>
#include <mutex>

using namespace platform::detail;

namespace platform {
namespace {

std::mutex ObserverLock;
std::map<int, ModalObserver>& Observers() {
  // Allocated and never deleted, so the map can still be used while static objects are being
  // destroyed.
  static auto* observers = new std::map<int, ModalObserver>;
  return *observers;
}
// Guarded by ObserverLock. It only counts up, so a removed observer's id is not handed to a later
// one.
int NextObserver = 1;

void Handle(MSG* msg) {
  if (PreTranslate(msg)) return;
  TranslateMessage(msg);
  DispatchMessageW(msg);
}

}  // namespace

bool PreTranslate(MSG* msg) {
  if (!msg->hwnd) return false;
  HWND stop = nullptr;
  if (CWnd* main = AfxGetMainWnd()) stop = main->m_hWnd;
  // From the deepest window up: parents, and for a popup its owner, until the main
  // window (or the top of the chain).
  for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
    // A window without a permanent CWnd is passed over and does not end the walk.
    if (CWnd* object = CWnd::FromHandlePermanent(h))
      if (object->PreTranslateMessage(msg)) return true;
    if (h == stop) break;
  }
  return false;
}

bool PumpMessage() {
  MSG msg;
  if (!GetMessageW(&msg, nullptr, 0, 0)) {
    // GetMessageW has consumed the quit message, so it is posted again with its exit code for the
    // next loop outside this one to see.
    PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  Handle(&msg);
  return true;
}

// Handles the messages already waiting and returns how many, without blocking for more.
int PumpPending() {
  ThreadQueue& q = CurrentQueue();
  std::uint64_t outerDueBy;
  {
    std::lock_guard lock(q.Mutex);
    outerDueBy = q.TimersDueBy;
    // The limit is only ever lowered: with an outer value of 100 and a present time of 150, it
    // stays 100, so a nested call keeps the limit of the outer one.
    q.TimersDueBy = std::min(outerDueBy, NowMs());
  }
  int count = 0;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Posted again for the outer loop. The break is needed, as the next PeekMessageW would find
    // the same quit message again and never finish.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    Handle(&msg);
    ++count;
  }
  std::lock_guard lock(q.Mutex);
  // Reached after a quit as well, so the outer limit is restored on both ways out of the loop.
  q.TimersDueBy = outerDueBy;
  return count;
}

// The condition is asked once before each message, so a change made elsewhere is noticed only
// after the next message arrives. False means the loop was ended by WM_QUIT, true that keepRunning
// said stop.
bool RunModalLoop(const std::function<bool()>& keepRunning) {
  while (keepRunning()) {
    if (!PumpMessage()) return false;
  }
  return true;
}

// Finds the top-level window that should own a new popup, or null if there is no living candidate.
// An explicit parent is only raised to its top-level window; the search for an open popup is for
// callers that pass null.
HWND GetSafeOwner(HWND parent) {
  HWND h = parent;
  if (!h) {
    CWnd* main = AfxGetMainWnd();
    h = main ? main->m_hWnd : nullptr;
  }
  if (!IsWindow(h)) return nullptr;
  // A popup is never owned by a child window.
  h = GetAncestor(h, GA_ROOT);
  if (!parent) {
    // The last active popup of the main window: the modal window open above it.
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(h);
    Window* popup = w ? Lookup(w->LastActivePopup) : nullptr;
    // The recorded popup may have been closed, hidden or disabled since; then h stays the main
    // window.
    if (popup && !popup->Destroying && (popup->Style & WS_VISIBLE) && !(popup->Style & WS_DISABLED) &&
        IsOwnedBy(popup, w))
      h = popup->Handle;
  }
  return h;
}

ModalState BeginModal(HWND owner) {
  ModalState state;
  state.Owner = owner;
  // An owner that is disabled already is not marked, so ending an inner modal window does not
  // enable it while an outer one still needs it disabled.
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    state.OwnerWasEnabled = true;
  }
  return state;
}

void EndModal(const ModalState& state, HWND modalWindow) {
  // Must come before the activation below, because SetActiveWindow refuses a disabled window.
  if (state.Owner && state.OwnerWasEnabled) EnableWindow(state.Owner, TRUE);
  // The owner is activated only if no window, the modal window or a hidden one is active; another
  // visible window keeps the activation.
  HWND active = GetActiveWindow();
  if (state.Owner && IsWindow(state.Owner) &&
      (!active || active == modalWindow || !IsWindowVisible(active)) && IsWindowEnabled(state.Owner))
    SetActiveWindow(state.Owner);
}

int AddModalObserver(ModalObserver observer) {
  std::lock_guard lock(ObserverLock);
  int id = NextObserver++;
  Observers()[id] = std::move(observer);
  return id;
}

void RemoveModalObserver(int id) {
  std::lock_guard lock(ObserverLock);
  Observers().erase(id);
}

void NotifyModal(HWND window, bool entering) {
  std::vector<ModalObserver> copy;
  {
    std::lock_guard lock(ObserverLock);
    for (auto& [id, o] : Observers()) copy.push_back(o);
  }
  // The copies are called without the lock, so an observer can add or remove observers. One
  // removed during this round may still be called.
  for (auto& o : copy) o(window, entering);
}

void CallOnUiThread(const std::function<void()>& fn) {
  ThreadQueue* ui = UiQueue();
  // With no UI queue, fn runs directly on the calling thread.
  if (!ui) {
    fn();
    return;
  }
  RunOnQueue(*ui, fn);
}

// Returns WAIT_OBJECT_0 plus the index of the first signaled handle, or WAIT_TIMEOUT. Null handles
// are skipped, and sent messages are handled before each look at the handles.
DWORD WaitWhileHandlingSentMessages(DWORD count, const HANDLE* handles, DWORD timeoutMs,
                                    const std::function<bool(const MSG& msg, LRESULT* result)>& answer) {
  ThreadQueue& q = CurrentQueue();
  Clock& clock = GetClock();
  std::uint64_t deadline = timeoutMs == INFINITE ? kNoDeadline : clock.NowMs() + timeoutMs;
  for (;;) {
    ProcessSentMessages(q, &answer);
    for (DWORD i = 0; i < count; ++i)
      if (handles[i] && handles[i]->Wait(0)) return WAIT_OBJECT_0 + i;
    // Tested after the handles, so a timeout of 0 still looks at each of them once.
    if (deadline != kNoDeadline && clock.NowMs() >= deadline) return WAIT_TIMEOUT;
    // Sent messages wake the queue; the handles are looked at every millisecond.
    std::unique_lock lock(q.Mutex);
    // The predicate is checked under the queue's lock before sleeping, so a message sent just
    // before the wait is not left until the millisecond is over.
    q.Wake.wait_for(lock, std::chrono::milliseconds(1), [&] { return !q.Sent.empty(); });
  }
}

}  // namespace platform
