// Thread queues: sent and posted messages, input, timers, and message retrieval and
// dispatch.
#include "core_internal.h"

#include "platform/exception.h"

#include "platform/clock.h"
#include "platform/wnd.h"

#include <algorithm>
#include <climits>

namespace platform::detail {
namespace {

std::atomic<ThreadQueue*> CurrentUiQueue{nullptr};
std::atomic<PointerFilter> InstalledPointerFilter{nullptr};

bool IsPointerEvent(const InputEvent& ev) {
  using T = InputEvent::Kind;
  return ev.Type == T::kMouseMove || ev.Type == T::kButtonDown || ev.Type == T::kButtonUp ||
         ev.Type == T::kWheel;
}
thread_local const MSG* CurrentMsg = nullptr;

// Runs `put` under the queue's lock and, unless it put nothing (returned false), wakes the
// queue's thread in the same hold: once that thread sees what was put it may end, and its queue
// goes with it, so the queue is not touched after the lock is let go. The display, which outlives
// every queue, is woken after.
template <typename Put>
bool PutAndWake(ThreadQueue& q, Put&& put) {
  bool display = false;
  {
    std::lock_guard lock(q.Mutex);
    if (!put()) return false;
    q.WakePending = true;
    q.Wake.notify_all();
    display = q.UsesDisplay;
  }
  if (display) GetDisplay().Wake();
  return true;
}

void Reply(const std::shared_ptr<SentItem>& item, LRESULT result) {
  ThreadQueue* sender = item->Sender;
  // Woken under the lock: once the sender sees the reply it may end its thread, and its queue
  // goes with it.
  std::lock_guard lock(sender->Mutex);
  item->Result = result;
  item->Done = true;
  sender->Wake.notify_all();
}

struct QueueHolder {
  ThreadQueue* Queue = nullptr;
  ~QueueHolder() {
    if (!Queue) return;
    std::deque<std::shared_ptr<SentItem>> pending;
    {
      std::lock_guard lock(Queue->Mutex);
      Queue->Alive = false;
      pending.swap(Queue->Sent);
    }
    for (auto& item : pending) Reply(item, 0);
    ThreadQueue* expected = Queue;
    CurrentUiQueue.compare_exchange_strong(expected, nullptr);
    // The queue stays allocated while windows still name it (their thread is gone, but
    // other threads may still look them up); otherwise it goes now.
    std::lock_guard lock(TreeLock());
    if (Queue->TopLevels.empty()) delete Queue;
  }
};
thread_local QueueHolder Holder;

// Sends an item to another thread's queue and waits for its reply, handling what other
// threads send to this one meanwhile.
LRESULT SendToQueue(ThreadQueue& target, const std::shared_ptr<SentItem>& item) {
  ThreadQueue& me = CurrentQueue();
  item->Sender = &me;
  if (!PutAndWake(target, [&] {
        if (!target.Alive) return false;
        target.Sent.push_back(item);
        return true;
      }))
    return 0;
  for (;;) {
    ProcessSentMessages(me);
    std::unique_lock lock(me.Mutex);
    if (item->Done) break;
    if (!me.Sent.empty()) continue;
    me.Wake.wait(lock, [&] { return item->Done || !me.Sent.empty(); });
    if (item->Done) break;
  }
  return item->Result;
}

ThreadQueue* QueueOf(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w ? w->Queue : nullptr;
}

// The first timer tick at or after one period from now.
std::uint64_t TimerDueAfter(std::uint64_t now, UINT period) {
  const std::uint64_t earliest = now + period;
  return (earliest + USER_TIMER_MINIMUM - 1) / USER_TIMER_MINIMUM * USER_TIMER_MINIMUM;
}

// A waiting retrieval (a message or modal loop, even one run from a handler inside PumpPending)
// takes every due timer; a look without waiting only those due by the running PumpPending's start.
bool TakeDueTimer(ThreadQueue& q, MSG* msg, bool wait) {
  std::uint64_t now = NowMs();
  std::lock_guard lock(q.Mutex);
  Timer* best = nullptr;
  const std::uint64_t dueBy = wait ? now : std::min(now, q.TimersDueBy);
  for (Timer& t : q.Timers)
    if (t.Due <= dueBy && (!best || t.Due < best->Due || (t.Due == best->Due && t.Id < best->Id))) best = &t;
  if (!best) return false;
  best->Due = TimerDueAfter(now, best->Period);
  *msg = MSG{best->Hwnd, WM_TIMER, best->Id, reinterpret_cast<LPARAM>(best->Proc), static_cast<DWORD>(now),
             q.Cursor};
  return true;
}

std::uint64_t NextTimerDue(ThreadQueue& q) {
  std::lock_guard lock(q.Mutex);
  std::uint64_t due = kNoDeadline;
  for (const Timer& t : q.Timers) due = std::min(due, t.Due);
  return std::min(due, NextHoverDue(q));
}

bool FetchInput(ThreadQueue& q, MSG* msg) {
  for (;;) {
    InputEvent ev;
    bool have = false;
    {
      std::lock_guard lock(q.Mutex);
      if (!q.Input.empty()) {
        ev = q.Input.front();
        q.Input.pop_front();
        have = true;
      }
    }
    if (!have && q.UsesDisplay && UiQueue() == &q) have = GetDisplay().NextEvent(&ev);
    if (!have) return false;
    if (PointerFilter filter = InstalledPointerFilter.load();
        filter && IsPointerEvent(ev) && filter(ev, static_cast<DWORD>(NowMs())))
      continue;
    if (InputToMessage(q, ev, msg)) return true;
  }
}

// The next message of the thread, in the platform's priority: posted, input, quit,
// paint, timers. Sent messages are handled on the way.
bool NextMessage(ThreadQueue& q, MSG* msg, bool wait) {
  for (;;) {
    ProcessSentMessages(q);
    PostedItem item;
    bool havePosted = false;
    {
      std::lock_guard lock(q.Mutex);
      if (!q.Posted.empty()) {
        item = std::move(q.Posted.front());
        q.Posted.pop_front();
        havePosted = true;
      }
    }
    if (havePosted) {
      if (item.Task) {
        item.Task();
        continue;
      }
      *msg = item.Msg;
      return true;
    }
    if (FetchInput(q, msg)) return true;
    {
      std::lock_guard lock(q.Mutex);
      // Input handled on the way may have posted (a mouse-leave report): posted first.
      if (!q.Posted.empty()) continue;
      if (q.Quit) {
        q.Quit = false;
        *msg =
            MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.QuitCode), 0, static_cast<DWORD>(NowMs()), q.Cursor};
        return true;
      }
    }
    if (HWND h = FindWindowToPaint(q)) {
      *msg = MSG{h, WM_PAINT, 0, 0, static_cast<DWORD>(NowMs()), q.Cursor};
      return true;
    }
    // What the paints drew goes to the screen before the next timer: with a timer always due, as
    // on a machine too busy to keep up, the loop would otherwise never come to show it.
    PresentDirty(q);
    if (TakeDueHover(q, msg) || TakeDueTimer(q, msg, wait)) return true;
    if (!wait) return false;
    WaitForWork(q, NextTimerDue(q));
  }
}

UINT MouseMessage(InputEvent::Kind type, int button, bool client) {
  if (type == InputEvent::Kind::kMouseMove) return client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  bool down = type == InputEvent::Kind::kButtonDown;
  if (client) {
    if (button == 3) return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    if (button == 2) return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  }
  if (button == 3) return down ? WM_NCRBUTTONDOWN : WM_NCRBUTTONUP;
  return down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP;
}

UINT ButtonFlag(int button) {
  return button == 3 ? MK_RBUTTON : button == 2 ? MK_MBUTTON : MK_LBUTTON;
}

HWND TopLevelForNative(ThreadQueue& q, NativeWindowId native) {
  std::lock_guard lock(TreeLock());
  for (HWND h : q.TopLevels)
    if (Window* w = Lookup(h); w && w->Native == native) return h;
  return nullptr;
}

}  // namespace

ThreadQueue& CurrentQueue() {
  if (!Holder.Queue) {
    Holder.Queue = new ThreadQueue;
    Holder.Queue->Thread = std::this_thread::get_id();
  }
  return *Holder.Queue;
}

ThreadQueue* UiQueue() {
  if (CWnd* main = AfxGetMainWnd()) {
    std::lock_guard lock(TreeLock());
    if (Window* w = Lookup(main->m_hWnd)) return w->Queue;
  }
  return CurrentUiQueue.load();
}

void SetUiQueue(ThreadQueue* queue) {
  CurrentUiQueue.store(queue);
}

void WakeQueue(ThreadQueue& q) {
  PutAndWake(q, [] { return true; });
}

namespace {
// Calls the window's object (its CWnd, when one is attached) or its class procedure.
LRESULT CallWindowOf(CWnd* object, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG current{hwnd, message, wParam, lParam, CurrentQueue().LastMessageTime, CurrentQueue().Cursor};
  const MSG* saved = CurrentMsg;
  CurrentMsg = &current;
  LRESULT result = 0;
  try {
    result =
        object ? object->WindowProc(message, wParam, lParam) : CallClassProc(hwnd, message, wParam, lParam);
  } catch (CException* e) {
    // A framework exception ends the handler's message with the error box, as the
    // framework's window procedure does.
    CurrentMsg = saved;
    e->ReportError();
    e->Delete();
    return message == WM_CREATE ? -1 : 0;
  }
  CurrentMsg = saved;
  return result;
}

// The window's thread and object, in one look at the tree; false for a window that is gone.
bool LookUpWindow(HWND hwnd, ThreadQueue*& queue, CWnd*& object) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return false;
  queue = w->Queue;
  object = w->Object;
  return true;
}
}  // namespace

LRESULT CallWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ThreadQueue* queue;
  CWnd* object;
  if (!LookUpWindow(hwnd, queue, object)) return 0;
  return CallWindowOf(object, hwnd, message, wParam, lParam);
}

void RunOnWindowThread(HWND hwnd, const std::function<void()>& fn) {
  ThreadQueue* target = QueueOf(hwnd);
  if (!target) return;
  if (target == &CurrentQueue()) {
    fn();
    return;
  }
  auto item = std::make_shared<SentItem>();
  item->Task = fn;
  SendToQueue(*target, item);
}

void RunOnQueue(ThreadQueue& target, const std::function<void()>& fn) {
  if (&target == &CurrentQueue()) {
    fn();
    return;
  }
  auto item = std::make_shared<SentItem>();
  item->Task = fn;
  SendToQueue(target, item);
}

void PostTask(ThreadQueue& target, std::function<void()> fn) {
  PutAndWake(target, [&] {
    if (!target.Alive) return false;
    PostedItem item;
    item.Task = std::move(fn);
    target.Posted.push_back(std::move(item));
    return true;
  });
}

void PostInput(ThreadQueue& target, const InputEvent& ev) {
  InputEvent timed = ev;
  if (timed.Time == 0) timed.Time = NowMs();
  PutAndWake(target, [&] {
    target.Input.push_back(timed);
    return true;
  });
}

int ProcessSentMessages(ThreadQueue& q, const std::function<bool(const MSG&, LRESULT*)>* answer) {
  int count = 0;
  for (;;) {
    std::shared_ptr<SentItem> item;
    {
      std::lock_guard lock(q.Mutex);
      if (q.Sent.empty()) break;
      item = q.Sent.front();
      q.Sent.pop_front();
    }
    LRESULT result = 0;
    ++q.InSendMessage;
    if (item->Task) {
      item->Task();
    } else {
      MSG m{item->Hwnd, item->Message, item->WParam, item->LParam, static_cast<DWORD>(NowMs()), q.Cursor};
      if (!(answer && *answer && (*answer)(m, &result)) && IsWindow(item->Hwnd))
        result = CallWindow(item->Hwnd, item->Message, item->WParam, item->LParam);
    }
    --q.InSendMessage;
    Reply(item, result);
    ++count;
  }
  return count;
}

void WaitForWork(ThreadQueue& q, std::uint64_t deadline) {
  Clock& clock = GetClock();
  std::uint64_t now = clock.NowMs();
  if (deadline != kNoDeadline && deadline <= now) return;
  int timeoutMs;
  if (clock.IsVirtual()) {
    if (deadline != kNoDeadline && clock.AdvanceWhenIdle(deadline)) return;
    // Virtual time moves on another thread: look again soon.
    timeoutMs = deadline == kNoDeadline ? -1 : 2;
  } else {
    timeoutMs =
        deadline == kNoDeadline ? -1 : static_cast<int>(std::min<std::uint64_t>(deadline - now, INT_MAX));
  }
  if (q.UsesDisplay && UiQueue() == &q) {
    {
      std::lock_guard lock(q.Mutex);
      if (q.WakePending || !q.Sent.empty() || !q.Posted.empty() || !q.Input.empty()) {
        q.WakePending = false;
        return;
      }
    }
    GetDisplay().WaitForEvents(timeoutMs);
    std::lock_guard lock(q.Mutex);
    q.WakePending = false;
    return;
  }
  std::unique_lock lock(q.Mutex);
  auto ready = [&] { return q.WakePending || !q.Sent.empty() || !q.Posted.empty() || !q.Input.empty(); };
  if (timeoutMs < 0)
    q.Wake.wait(lock, ready);
  else
    q.Wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
  q.WakePending = false;
}

bool InputToMessage(ThreadQueue& q, const InputEvent& ev, MSG* msg) {
  const std::uint64_t happened = ev.Time != 0 ? ev.Time : NowMs();
  DWORD time = static_cast<DWORD>(happened);
  using T = InputEvent::Kind;
  switch (ev.Type) {
    case T::kMouseMove:
    case T::kButtonDown:
    case T::kButtonUp:
    case T::kWheel: {
      q.Cursor = ev.Screen;
      q.KeyState = ev.KeyState & (MK_SHIFT | MK_CONTROL);
      if (ev.Type != T::kWheel) {
        HWND under = nullptr;
        {
          std::lock_guard lock(TreeLock());
          if (Window* w = WindowAtPoint(q, ev.Screen)) under = w->Handle;
        }
        q.PointerAway = under == nullptr;
        FollowPointer(q, under, ev.Screen);
      }
      if (ev.Type == T::kButtonDown) q.Buttons |= ButtonFlag(ev.Button);
      if (ev.Type == T::kButtonUp) q.Buttons &= ~ButtonFlag(ev.Button);
      if (q.Moving) {
        if (ev.Type == T::kMouseMove) {
          POINT p{q.MoveStartRect.left + ev.Screen.x - q.MoveStart.x,
                  q.MoveStartRect.top + ev.Screen.y - q.MoveStart.y};
          SetWindowPos(q.Moving, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
          return false;
        }
        if (ev.Type == T::kButtonUp && ev.Button == 1) {
          q.Moving = nullptr;
          return false;
        }
      }
      LPARAM screenParam = MAKELPARAM(static_cast<WORD>(ev.Screen.x), static_cast<WORD>(ev.Screen.y));
      // Every pointer event, the wheel's included, goes to the capture, else to the window under
      // the pointer: the wheel turns what the user points at, whatever has the focus, and a window
      // that does not take it hands it to its parent (DefWindowProc).
      HWND target = q.Capture;
      LRESULT hit = HTCLIENT;
      if (!target) {
        std::lock_guard lock(TreeLock());
        Window* w = WindowAtPoint(q, ev.Screen);
        if (!w) return false;
        // A window disabled under a modal window takes no input.
        if (TopLevelOf(w)->Style & WS_DISABLED) return false;
        target = w->Handle;
      }
      if (!q.Capture) {
        hit = SendMessageW(target, WM_NCHITTEST, 0, screenParam);
        while (hit == HTTRANSPARENT) {
          HWND parent = GetAncestor(target, GA_PARENT);
          if (!parent) return false;
          target = parent;
          hit = SendMessageW(target, WM_NCHITTEST, 0, screenParam);
        }
      }
      if (ev.Type == T::kWheel) {
        *msg = MSG{target,
                   WM_MOUSEWHEEL,
                   MAKEWPARAM(static_cast<WORD>(q.Buttons | q.KeyState),
                              static_cast<WORD>(static_cast<SHORT>(ev.WheelDelta))),
                   screenParam,
                   time,
                   ev.Screen};
        return true;
      }
      if (ev.Type == T::kButtonDown) {
        HWND top = GetAncestor(target, GA_ROOT);
        // WM_MOUSEACTIVATE answered with MA_NOACTIVATE (3) keeps the activation where it is
        // (a combo box's drop list keeps the focus in its combo box).
        if (top && top != q.Active && IsWindowEnabled(top) &&
            SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                         MAKELPARAM(static_cast<WORD>(hit), 0)) != 3)
          ActivateWindow(top, true, WA_CLICKACTIVE);
        if (!IsWindow(target)) return false;
      }
      bool client = hit == HTCLIENT;
      UINT message = MouseMessage(ev.Type, ev.Button, client);
      if (ev.Type == T::kButtonDown) {
        UINT classStyle = 0;
        {
          std::lock_guard lock(TreeLock());
          if (Window* w = Lookup(target)) classStyle = w->ClassStyle;
        }
        bool dbl = (classStyle & CS_DBLCLKS) && q.LastClickWnd == target && q.LastClickMsg == message &&
                   happened >= q.LastClickTime && happened - q.LastClickTime <= GetDoubleClickTime() &&
                   std::abs(ev.Screen.x - q.LastClickPoint.x) <= 2 &&
                   std::abs(ev.Screen.y - q.LastClickPoint.y) <= 2;
        if (dbl) {
          message += 2;  // WM_xBUTTONDOWN -> WM_xBUTTONDBLCLK, also for the non-client ones
          q.LastClickWnd = nullptr;
        } else {
          q.LastClickWnd = target;
          q.LastClickMsg = message;
          q.LastClickTime = happened;
          q.LastClickPoint = ev.Screen;
        }
      }
      if (client) {
        POINT p = ev.Screen;
        ScreenToClient(target, &p);
        *msg = MSG{target,
                   message,
                   static_cast<WPARAM>(q.Buttons | q.KeyState),
                   MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)),
                   time,
                   ev.Screen};
      } else {
        *msg = MSG{target, message, static_cast<WPARAM>(hit), screenParam, time, ev.Screen};
      }
      return true;
    }
    case T::kKeyDown:
    case T::kKeyUp: {
      bool down = ev.Type == T::kKeyDown;
      q.KeyState = ev.KeyState & (MK_SHIFT | MK_CONTROL);
      if (ev.Vk == VK_SHIFT) q.KeyState = down ? (q.KeyState | MK_SHIFT) : (q.KeyState & ~MK_SHIFT);
      if (ev.Vk == VK_CONTROL) q.KeyState = down ? (q.KeyState | MK_CONTROL) : (q.KeyState & ~MK_CONTROL);
      HWND target = q.Focus ? q.Focus : q.Active;
      if (!target) return false;
      DWORD lp = 1u | ((ev.ScanCode & 0xFF) << 16);
      if (!down || ev.Repeat) lp |= 1u << 30;
      if (!down) lp |= 1u << 31;
      *msg = MSG{target, down ? WM_KEYDOWN : WM_KEYUP, ev.Vk, static_cast<LPARAM>(lp), time, q.Cursor};
      if (down) {
        q.LastKeyMsg = *msg;
        q.LastKeyChar = ev.Ch;
      }
      return true;
    }
    case T::kChar: {
      HWND target = q.Focus ? q.Focus : q.Active;
      if (!target || !ev.Ch) return false;
      *msg = MSG{target, WM_CHAR, static_cast<WPARAM>(ev.Ch), 1, time, q.Cursor};
      return true;
    }
    case T::kClose: {
      HWND top = TopLevelForNative(q, ev.Window);
      if (!top || !IsWindowEnabled(top)) return false;
      *msg = MSG{top, WM_SYSCOMMAND, SC_CLOSE, 0, time, q.Cursor};
      return true;
    }
    case T::kDisplayLost: {
      // The program ends as after a close of its main window, whose own closing path runs (and
      // ends the device link in order); then every loop of the thread ends, the modal windows'
      // too, as after WM_QUIT, which comes after the close and what it posts.
      PostQuitMessage(0);
      CWnd* main = AfxGetMainWnd();
      HWND top = main ? main->GetSafeHwnd() : nullptr;
      if (!IsWindow(top)) return false;
      *msg = MSG{top, WM_SYSCOMMAND, SC_CLOSE, 0, time, q.Cursor};
      return true;
    }
    case T::kExpose: {
      std::lock_guard lock(TreeLock());
      if (Window* w = Lookup(TopLevelForNative(q, ev.Window)))
        w->Dirty.Add(RECT{0, 0, w->Rect.right - w->Rect.left, w->Rect.bottom - w->Rect.top});
      return false;
    }
    case T::kActivate: {
      HWND top = TopLevelForNative(q, ev.Window);
      if (top && IsWindowEnabled(top)) ActivateWindow(top, true);
      return false;
    }
    case T::kMoved: {
      HWND top = TopLevelForNative(q, ev.Window);
      RECT r;
      {
        std::lock_guard lock(TreeLock());
        Window* w = Lookup(top);
        if (!w) return false;
        OffsetRect(&w->Rect, ev.Screen.x - w->Rect.left, ev.Screen.y - w->Rect.top);
        r = w->Rect;
      }
      SendMessageW(top, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(r.left), static_cast<WORD>(r.top)));
      return false;
    }
    case T::kMinimized:
    case T::kRestored:
      if (HWND top = TopLevelForNative(q, ev.Window)) FollowMinimized(top, ev.Type == T::kMinimized);
      return false;
    case T::kPointerLeft:
      q.PointerAway = true;
      FollowPointer(q, nullptr, q.Cursor);
      return false;
  }
  return false;
}

void BeginMoveDrag(HWND top, POINT screen) {
  ThreadQueue& q = CurrentQueue();
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(top);
  if (!w || w->Parent) return;
  if (GetDisplay().BeginMoveDrag(w->Native, screen)) return;
  q.Moving = top;
  q.MoveStart = screen;
  q.MoveStartRect = w->Rect;
}

}  // namespace platform::detail

using namespace platform;
using namespace platform::detail;

const MSG* platform::CurrentMessage() {
  return CurrentMsg;
}

void platform::SetPointerFilter(PointerFilter filter) {
  InstalledPointerFilter.store(filter);
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The window's thread and object in one look: a paint sends thousands of messages.
  ThreadQueue* target;
  CWnd* object;
  if (!LookUpWindow(hwnd, target, object) || !target) return 0;
  if (target == &CurrentQueue()) return CallWindowOf(object, hwnd, message, wParam, lParam);
  auto item = std::make_shared<SentItem>();
  item->Hwnd = hwnd;
  item->Message = message;
  item->WParam = wParam;
  item->LParam = lParam;
  return SendToQueue(*target, item);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ThreadQueue* target = hwnd ? QueueOf(hwnd) : &CurrentQueue();
  if (!target) return FALSE;
  const bool posted = PutAndWake(*target, [&] {
    if (!target->Alive) return false;
    PostedItem item;
    item.Msg = MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(NowMs()), target->Cursor};
    target->Posted.push_back(std::move(item));
    return true;
  });
  return posted ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
  ThreadQueue& q = CurrentQueue();
  {
    std::lock_guard lock(q.Mutex);
    q.Quit = true;
    q.QuitCode = exitCode;
  }
  WakeQueue(q);
}

BOOL GetMessageW(LPMSG msg, HWND, UINT, UINT) {
  ThreadQueue& q = CurrentQueue();
  NextMessage(q, msg, true);
  q.LastMessageTime = msg->time;
  return msg->message != WM_QUIT;
}

BOOL PeekMessageW(LPMSG msg, HWND, UINT, UINT, UINT removeFlags) {
  ThreadQueue& q = CurrentQueue();
  if (!NextMessage(q, msg, false)) return FALSE;
  if (!(removeFlags & PM_REMOVE)) {
    // Put it back in front, so that the next retrieval finds it again.
    if (msg->message == WM_QUIT) {
      std::lock_guard lock(q.Mutex);
      q.Quit = true;
    } else if (msg->message != WM_PAINT && msg->message != WM_TIMER) {
      std::lock_guard lock(q.Mutex);
      PostedItem item;
      item.Msg = *msg;
      q.Posted.push_front(std::move(item));
    }
  } else {
    q.LastMessageTime = msg->time;
  }
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  ThreadQueue& q = CurrentQueue();
  const MSG& k = q.LastKeyMsg;
  if (k.hwnd != msg->hwnd || k.wParam != msg->wParam || k.lParam != msg->lParam || k.time != msg->time)
    return FALSE;
  if (!q.LastKeyChar) return FALSE;
  PostMessageW(msg->hwnd, WM_CHAR, static_cast<WPARAM>(q.LastKeyChar), msg->lParam);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    ThreadQueue& q = CurrentQueue();
    bool exists = false;
    {
      std::lock_guard lock(q.Mutex);
      for (const Timer& t : q.Timers)
        if (t.Hwnd == msg->hwnd && t.Id == msg->wParam && t.Proc == proc) exists = true;
    }
    if (exists) proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (msg->message == WM_PAINT) {
    {
      std::lock_guard lock(TreeLock());
      Window* w = Lookup(msg->hwnd);
      if (!w) return 0;
      ++w->PaintCount;
      w->PaintOpened = false;
    }
    LRESULT r = CallWindow(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
    AfterPaintDispatch(msg->hwnd);
    return r;
  }
  return CallWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL InSendMessage() {
  return CurrentQueue().InSendMessage > 0 ? TRUE : FALSE;
}
DWORD GetMessageTime() {
  return CurrentQueue().LastMessageTime;
}
DWORD GetDoubleClickTime() {
  return 500;
}
BOOL MessageBeep(UINT) {
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Timers

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  ThreadQueue* q = hwnd ? QueueOf(hwnd) : &CurrentQueue();
  if (!q) return 0;
  const UINT period = std::max(USER_TIMER_MINIMUM, elapseMs);
  const std::uint64_t due = TimerDueAfter(NowMs(), period);
  PutAndWake(*q, [&] {
    if (!hwnd && id == 0) {
      UINT_PTR next = 0x7FFF;
      for (const Timer& t : q->Timers) next = std::max(next, t.Id);
      id = next + 1;
    }
    auto it = std::find_if(q->Timers.begin(), q->Timers.end(),
                           [&](const Timer& t) { return t.Hwnd == hwnd && t.Id == id; });
    if (it != q->Timers.end()) {
      it->Period = period;
      it->Due = due;
      it->Proc = proc;
    } else {
      q->Timers.push_back(Timer{hwnd, id, period, due, proc});
    }
    return true;
  });
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  ThreadQueue* q = hwnd ? QueueOf(hwnd) : &CurrentQueue();
  if (!q) return FALSE;
  std::lock_guard lock(q->Mutex);
  auto it = std::find_if(q->Timers.begin(), q->Timers.end(),
                         [&](const Timer& t) { return t.Hwnd == hwnd && t.Id == id; });
  if (it == q->Timers.end()) return FALSE;
  q->Timers.erase(it);
  return TRUE;
}
