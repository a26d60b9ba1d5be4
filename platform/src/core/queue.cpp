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

std::atomic<ThreadQueue*> uiQueue{nullptr};
std::atomic<PointerFilter> pointerFilter{nullptr};

bool IsPointerEvent(const InputEvent& ev) {
  using T = InputEvent::Type;
  return ev.type == T::MouseMove || ev.type == T::ButtonDown || ev.type == T::ButtonUp || ev.type == T::Wheel;
}
thread_local const MSG* currentMsg = nullptr;

void Reply(const std::shared_ptr<SentItem>& item, LRESULT result) {
  ThreadQueue* sender = item->sender;
  {
    std::lock_guard lock(sender->mutex);
    item->result = result;
    item->done = true;
  }
  sender->wake.notify_all();
}

struct QueueHolder {
  ThreadQueue* queue = nullptr;
  ~QueueHolder() {
    if (!queue) return;
    std::deque<std::shared_ptr<SentItem>> pending;
    {
      std::lock_guard lock(queue->mutex);
      queue->alive = false;
      pending.swap(queue->sent);
    }
    for (auto& item : pending) Reply(item, 0);
    ThreadQueue* expected = queue;
    uiQueue.compare_exchange_strong(expected, nullptr);
    // The queue stays allocated while windows still name it (their thread is gone, but
    // other threads may still look them up); otherwise it goes now.
    std::lock_guard lock(TreeLock());
    if (queue->topLevels.empty()) delete queue;
  }
};
thread_local QueueHolder holder;

// Sends an item to another thread's queue and waits for its reply, handling what other
// threads send to this one meanwhile.
LRESULT SendToQueue(ThreadQueue& target, const std::shared_ptr<SentItem>& item) {
  ThreadQueue& me = CurrentQueue();
  item->sender = &me;
  {
    std::lock_guard lock(target.mutex);
    if (!target.alive) return 0;
    target.sent.push_back(item);
  }
  WakeQueue(target);
  for (;;) {
    ProcessSentMessages(me);
    std::unique_lock lock(me.mutex);
    if (item->done) break;
    if (!me.sent.empty()) continue;
    me.wake.wait(lock, [&] { return item->done || !me.sent.empty(); });
    if (item->done) break;
  }
  return item->result;
}

ThreadQueue* QueueOf(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w ? w->queue : nullptr;
}

bool TakeDueTimer(ThreadQueue& q, MSG* msg) {
  std::uint64_t now = NowMs();
  std::lock_guard lock(q.mutex);
  Timer* best = nullptr;
  for (Timer& t : q.timers)
    if (t.due <= now && (!best || t.due < best->due || (t.due == best->due && t.id < best->id))) best = &t;
  if (!best) return false;
  best->due = now + best->period;
  *msg = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), static_cast<DWORD>(now),
             q.cursor};
  return true;
}

std::uint64_t NextTimerDue(ThreadQueue& q) {
  std::lock_guard lock(q.mutex);
  std::uint64_t due = kNoDeadline;
  for (const Timer& t : q.timers) due = std::min(due, t.due);
  return std::min(due, NextHoverDue(q));
}

bool FetchInput(ThreadQueue& q, MSG* msg) {
  for (;;) {
    InputEvent ev;
    bool have = false;
    {
      std::lock_guard lock(q.mutex);
      if (!q.input.empty()) {
        ev = q.input.front();
        q.input.pop_front();
        have = true;
      }
    }
    if (!have && q.usesDisplay && UiQueue() == &q) have = GetDisplay().NextEvent(&ev);
    if (!have) return false;
    if (PointerFilter filter = pointerFilter.load();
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
      std::lock_guard lock(q.mutex);
      if (!q.posted.empty()) {
        item = std::move(q.posted.front());
        q.posted.pop_front();
        havePosted = true;
      }
    }
    if (havePosted) {
      if (item.task) {
        item.task();
        continue;
      }
      *msg = item.msg;
      return true;
    }
    if (FetchInput(q, msg)) return true;
    {
      std::lock_guard lock(q.mutex);
      // Input handled on the way may have posted (a mouse-leave report): posted first.
      if (!q.posted.empty()) continue;
      if (q.quit) {
        q.quit = false;
        *msg =
            MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, static_cast<DWORD>(NowMs()), q.cursor};
        return true;
      }
    }
    if (HWND h = FindWindowToPaint(q)) {
      *msg = MSG{h, WM_PAINT, 0, 0, static_cast<DWORD>(NowMs()), q.cursor};
      return true;
    }
    if (TakeDueHover(q, msg) || TakeDueTimer(q, msg)) return true;
    PresentDirty(q);
    if (!wait) return false;
    WaitForWork(q, NextTimerDue(q));
  }
}

UINT MouseMessage(InputEvent::Type type, int button, bool client) {
  if (type == InputEvent::Type::MouseMove) return client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  bool down = type == InputEvent::Type::ButtonDown;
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
  for (HWND h : q.topLevels)
    if (Window* w = Lookup(h); w && w->native == native) return h;
  return nullptr;
}

}  // namespace

ThreadQueue& CurrentQueue() {
  if (!holder.queue) {
    holder.queue = new ThreadQueue;
    holder.queue->thread = std::this_thread::get_id();
  }
  return *holder.queue;
}

ThreadQueue* UiQueue() {
  if (CWnd* main = AfxGetMainWnd()) {
    std::lock_guard lock(TreeLock());
    if (Window* w = Lookup(main->m_hWnd)) return w->queue;
  }
  return uiQueue.load();
}

void SetUiQueue(ThreadQueue* queue) {
  uiQueue.store(queue);
}

void WakeQueue(ThreadQueue& q) {
  {
    std::lock_guard lock(q.mutex);
    q.wakePending = true;
  }
  q.wake.notify_all();
  if (q.usesDisplay) GetDisplay().Wake();
}

LRESULT CallWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* object;
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return 0;
    object = w->object;
  }
  MSG current{hwnd, message, wParam, lParam, CurrentQueue().lastMessageTime, CurrentQueue().cursor};
  const MSG* saved = currentMsg;
  currentMsg = &current;
  LRESULT result = 0;
  try {
    result =
        object ? object->WindowProc(message, wParam, lParam) : CallClassProc(hwnd, message, wParam, lParam);
  } catch (CException* e) {
    // A framework exception ends the handler's message with the error box, as the
    // framework's window procedure does.
    currentMsg = saved;
    e->ReportError();
    e->Delete();
    return message == WM_CREATE ? -1 : 0;
  }
  currentMsg = saved;
  return result;
}

void RunOnWindowThread(HWND hwnd, const std::function<void()>& fn) {
  ThreadQueue* target = QueueOf(hwnd);
  if (!target) return;
  if (target == &CurrentQueue()) {
    fn();
    return;
  }
  auto item = std::make_shared<SentItem>();
  item->task = fn;
  SendToQueue(*target, item);
}

void RunOnQueue(ThreadQueue& target, const std::function<void()>& fn) {
  if (&target == &CurrentQueue()) {
    fn();
    return;
  }
  auto item = std::make_shared<SentItem>();
  item->task = fn;
  SendToQueue(target, item);
}

void PostTask(ThreadQueue& target, std::function<void()> fn) {
  {
    std::lock_guard lock(target.mutex);
    if (!target.alive) return;
    PostedItem item;
    item.task = std::move(fn);
    target.posted.push_back(std::move(item));
  }
  WakeQueue(target);
}

void PostInput(ThreadQueue& target, const InputEvent& ev) {
  {
    std::lock_guard lock(target.mutex);
    target.input.push_back(ev);
  }
  WakeQueue(target);
}

int ProcessSentMessages(ThreadQueue& q, const std::function<bool(const MSG&, LRESULT*)>* answer) {
  int count = 0;
  for (;;) {
    std::shared_ptr<SentItem> item;
    {
      std::lock_guard lock(q.mutex);
      if (q.sent.empty()) break;
      item = q.sent.front();
      q.sent.pop_front();
    }
    LRESULT result = 0;
    ++q.inSendMessage;
    if (item->task) {
      item->task();
    } else {
      MSG m{item->hwnd, item->message, item->wParam, item->lParam, static_cast<DWORD>(NowMs()), q.cursor};
      if (!(answer && *answer && (*answer)(m, &result)) && IsWindow(item->hwnd))
        result = CallWindow(item->hwnd, item->message, item->wParam, item->lParam);
    }
    --q.inSendMessage;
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
  if (q.usesDisplay && UiQueue() == &q) {
    {
      std::lock_guard lock(q.mutex);
      if (q.wakePending || !q.sent.empty() || !q.posted.empty() || !q.input.empty()) {
        q.wakePending = false;
        return;
      }
    }
    GetDisplay().WaitForEvents(timeoutMs);
    std::lock_guard lock(q.mutex);
    q.wakePending = false;
    return;
  }
  std::unique_lock lock(q.mutex);
  auto ready = [&] { return q.wakePending || !q.sent.empty() || !q.posted.empty() || !q.input.empty(); };
  if (timeoutMs < 0)
    q.wake.wait(lock, ready);
  else
    q.wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
  q.wakePending = false;
}

bool InputToMessage(ThreadQueue& q, const InputEvent& ev, MSG* msg) {
  DWORD time = static_cast<DWORD>(NowMs());
  using T = InputEvent::Type;
  switch (ev.type) {
    case T::MouseMove:
    case T::ButtonDown:
    case T::ButtonUp:
    case T::Wheel: {
      q.cursor = ev.screen;
      q.keyState = ev.keyState & (MK_SHIFT | MK_CONTROL);
      if (ev.type != T::Wheel) {
        HWND under = nullptr;
        {
          std::lock_guard lock(TreeLock());
          if (Window* w = WindowAtPoint(q, ev.screen)) under = w->handle;
        }
        q.pointerAway = under == nullptr;
        FollowPointer(q, under, ev.screen);
      }
      if (ev.type == T::ButtonDown) q.buttons |= ButtonFlag(ev.button);
      if (ev.type == T::ButtonUp) q.buttons &= ~ButtonFlag(ev.button);
      if (q.moving) {
        if (ev.type == T::MouseMove) {
          POINT p{q.moveStartRect.left + ev.screen.x - q.moveStart.x,
                  q.moveStartRect.top + ev.screen.y - q.moveStart.y};
          SetWindowPos(q.moving, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
          return false;
        }
        if (ev.type == T::ButtonUp && ev.button == 1) {
          q.moving = nullptr;
          return false;
        }
      }
      LPARAM screenParam = MAKELPARAM(static_cast<WORD>(ev.screen.x), static_cast<WORD>(ev.screen.y));
      if (ev.type == T::Wheel) {
        // The wheel goes to the focus window (the active window when nothing has the focus).
        HWND target = q.focus ? q.focus : q.active;
        if (!target) return false;
        *msg = MSG{target,
                   WM_MOUSEWHEEL,
                   MAKEWPARAM(static_cast<WORD>(q.buttons | q.keyState),
                              static_cast<WORD>(static_cast<SHORT>(ev.wheelDelta))),
                   screenParam,
                   time,
                   ev.screen};
        return true;
      }
      HWND target = q.capture;
      LRESULT hit = HTCLIENT;
      if (!target) {
        std::lock_guard lock(TreeLock());
        Window* w = WindowAtPoint(q, ev.screen);
        if (!w) return false;
        // A window disabled under a modal window takes no input.
        if (TopLevelOf(w)->style & WS_DISABLED) return false;
        target = w->handle;
      }
      if (!q.capture) {
        hit = SendMessageW(target, WM_NCHITTEST, 0, screenParam);
        while (hit == HTTRANSPARENT) {
          HWND parent = GetAncestor(target, GA_PARENT);
          if (!parent) return false;
          target = parent;
          hit = SendMessageW(target, WM_NCHITTEST, 0, screenParam);
        }
      }
      if (ev.type == T::ButtonDown) {
        HWND top = GetAncestor(target, GA_ROOT);
        // WM_MOUSEACTIVATE answered with MA_NOACTIVATE (3) keeps the activation where it is
        // (a combo box's drop list keeps the focus in its combo box).
        if (top && top != q.active && IsWindowEnabled(top) &&
            SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                         MAKELPARAM(static_cast<WORD>(hit), 0)) != 3)
          ActivateWindow(top, true, WA_CLICKACTIVE);
        if (!IsWindow(target)) return false;
      }
      bool client = hit == HTCLIENT;
      UINT message = MouseMessage(ev.type, ev.button, client);
      if (ev.type == T::ButtonDown) {
        UINT classStyle = 0;
        {
          std::lock_guard lock(TreeLock());
          if (Window* w = Lookup(target)) classStyle = w->classStyle;
        }
        std::uint64_t now = NowMs();
        bool dbl = (classStyle & CS_DBLCLKS) && q.lastClickWnd == target && q.lastClickMsg == message &&
                   now - q.lastClickTime <= GetDoubleClickTime() &&
                   std::abs(ev.screen.x - q.lastClickPoint.x) <= 2 &&
                   std::abs(ev.screen.y - q.lastClickPoint.y) <= 2;
        if (dbl) {
          message += 2;  // WM_xBUTTONDOWN -> WM_xBUTTONDBLCLK, also for the non-client ones
          q.lastClickWnd = nullptr;
        } else {
          q.lastClickWnd = target;
          q.lastClickMsg = message;
          q.lastClickTime = now;
          q.lastClickPoint = ev.screen;
        }
      }
      if (client) {
        POINT p = ev.screen;
        ScreenToClient(target, &p);
        *msg = MSG{target,
                   message,
                   static_cast<WPARAM>(q.buttons | q.keyState),
                   MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)),
                   time,
                   ev.screen};
      } else {
        *msg = MSG{target, message, static_cast<WPARAM>(hit), screenParam, time, ev.screen};
      }
      return true;
    }
    case T::KeyDown:
    case T::KeyUp: {
      bool down = ev.type == T::KeyDown;
      q.keyState = ev.keyState & (MK_SHIFT | MK_CONTROL);
      if (ev.vk == VK_SHIFT) q.keyState = down ? (q.keyState | MK_SHIFT) : (q.keyState & ~MK_SHIFT);
      if (ev.vk == VK_CONTROL) q.keyState = down ? (q.keyState | MK_CONTROL) : (q.keyState & ~MK_CONTROL);
      HWND target = q.focus ? q.focus : q.active;
      if (!target) return false;
      DWORD lp = 1u | ((ev.scanCode & 0xFF) << 16);
      if (!down || ev.repeat) lp |= 1u << 30;
      if (!down) lp |= 1u << 31;
      *msg = MSG{target, down ? WM_KEYDOWN : WM_KEYUP, ev.vk, static_cast<LPARAM>(lp), time, q.cursor};
      if (down) {
        q.lastKeyMsg = *msg;
        q.lastKeyChar = ev.ch;
      }
      return true;
    }
    case T::Char: {
      HWND target = q.focus ? q.focus : q.active;
      if (!target || !ev.ch) return false;
      *msg = MSG{target, WM_CHAR, static_cast<WPARAM>(ev.ch), 1, time, q.cursor};
      return true;
    }
    case T::Close: {
      HWND top = TopLevelForNative(q, ev.window);
      if (!top || !IsWindowEnabled(top)) return false;
      *msg = MSG{top, WM_SYSCOMMAND, SC_CLOSE, 0, time, q.cursor};
      return true;
    }
    case T::Expose: {
      std::lock_guard lock(TreeLock());
      if (Window* w = Lookup(TopLevelForNative(q, ev.window)))
        w->dirty.Add(RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
      return false;
    }
    case T::Activate: {
      HWND top = TopLevelForNative(q, ev.window);
      if (top && IsWindowEnabled(top)) ActivateWindow(top, true);
      return false;
    }
    case T::Moved: {
      HWND top = TopLevelForNative(q, ev.window);
      RECT r;
      {
        std::lock_guard lock(TreeLock());
        Window* w = Lookup(top);
        if (!w) return false;
        OffsetRect(&w->rect, ev.screen.x - w->rect.left, ev.screen.y - w->rect.top);
        r = w->rect;
      }
      SendMessageW(top, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(r.left), static_cast<WORD>(r.top)));
      return false;
    }
    case T::PointerLeft:
      q.pointerAway = true;
      FollowPointer(q, nullptr, q.cursor);
      return false;
  }
  return false;
}

void BeginMoveDrag(HWND top, POINT screen) {
  ThreadQueue& q = CurrentQueue();
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(top);
  if (!w || w->parent) return;
  if (GetDisplay().BeginMoveDrag(w->native, screen)) return;
  q.moving = top;
  q.moveStart = screen;
  q.moveStartRect = w->rect;
}

}  // namespace platform::detail

using namespace platform;
using namespace platform::detail;

const MSG* platform::CurrentMessage() {
  return currentMsg;
}

void platform::SetPointerFilter(PointerFilter filter) {
  pointerFilter.store(filter);
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ThreadQueue* target = QueueOf(hwnd);
  if (!target) return 0;
  if (target == &CurrentQueue()) return CallWindow(hwnd, message, wParam, lParam);
  auto item = std::make_shared<SentItem>();
  item->hwnd = hwnd;
  item->message = message;
  item->wParam = wParam;
  item->lParam = lParam;
  return SendToQueue(*target, item);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ThreadQueue* target = hwnd ? QueueOf(hwnd) : &CurrentQueue();
  if (!target) return FALSE;
  {
    std::lock_guard lock(target->mutex);
    if (!target->alive) return FALSE;
    PostedItem item;
    item.msg = MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(NowMs()), target->cursor};
    target->posted.push_back(std::move(item));
  }
  WakeQueue(*target);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  ThreadQueue& q = CurrentQueue();
  {
    std::lock_guard lock(q.mutex);
    q.quit = true;
    q.quitCode = exitCode;
  }
  WakeQueue(q);
}

BOOL GetMessageW(LPMSG msg, HWND, UINT, UINT) {
  ThreadQueue& q = CurrentQueue();
  NextMessage(q, msg, true);
  q.lastMessageTime = msg->time;
  return msg->message != WM_QUIT;
}

BOOL PeekMessageW(LPMSG msg, HWND, UINT, UINT, UINT removeFlags) {
  ThreadQueue& q = CurrentQueue();
  if (!NextMessage(q, msg, false)) return FALSE;
  if (!(removeFlags & PM_REMOVE)) {
    // Put it back in front, so that the next retrieval finds it again.
    if (msg->message == WM_QUIT) {
      std::lock_guard lock(q.mutex);
      q.quit = true;
    } else if (msg->message != WM_PAINT && msg->message != WM_TIMER) {
      std::lock_guard lock(q.mutex);
      PostedItem item;
      item.msg = *msg;
      q.posted.push_front(std::move(item));
    }
  } else {
    q.lastMessageTime = msg->time;
  }
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  ThreadQueue& q = CurrentQueue();
  const MSG& k = q.lastKeyMsg;
  if (k.hwnd != msg->hwnd || k.wParam != msg->wParam || k.lParam != msg->lParam || k.time != msg->time)
    return FALSE;
  if (!q.lastKeyChar) return FALSE;
  PostMessageW(msg->hwnd, WM_CHAR, static_cast<WPARAM>(q.lastKeyChar), msg->lParam);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    ThreadQueue& q = CurrentQueue();
    bool exists = false;
    {
      std::lock_guard lock(q.mutex);
      for (const Timer& t : q.timers)
        if (t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc) exists = true;
    }
    if (exists) proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (msg->message == WM_PAINT) {
    {
      std::lock_guard lock(TreeLock());
      Window* w = Lookup(msg->hwnd);
      if (!w) return 0;
      ++w->paintCount;
      w->paintOpened = false;
    }
    LRESULT r = CallWindow(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
    AfterPaintDispatch(msg->hwnd);
    return r;
  }
  return CallWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL InSendMessage() {
  return CurrentQueue().inSendMessage > 0 ? TRUE : FALSE;
}
DWORD GetMessageTime() {
  return CurrentQueue().lastMessageTime;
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
  UINT period = std::max<UINT>(1, elapseMs);
  std::uint64_t due = NowMs() + period;
  {
    std::lock_guard lock(q->mutex);
    if (!hwnd && id == 0) {
      UINT_PTR next = 0x7FFF;
      for (const Timer& t : q->timers) next = std::max(next, t.id);
      id = next + 1;
    }
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it != q->timers.end()) {
      it->period = period;
      it->due = due;
      it->proc = proc;
    } else {
      q->timers.push_back(Timer{hwnd, id, period, due, proc});
    }
  }
  WakeQueue(*q);
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  ThreadQueue* q = hwnd ? QueueOf(hwnd) : &CurrentQueue();
  if (!q) return FALSE;
  std::lock_guard lock(q->mutex);
  auto it = std::find_if(q->timers.begin(), q->timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == q->timers.end()) return FALSE;
  q->timers.erase(it);
  return TRUE;
}
