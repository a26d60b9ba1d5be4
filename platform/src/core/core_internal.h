// The window tree, the thread queues and the helpers the core module's sources share.
//
// Locking: one process-wide recursive lock (TreeLock) guards every Window's fields and
// the handle table. It is held only for short reads and writes, never while a window
// procedure runs or a thread waits. Windows are created and destroyed on their own
// thread, so that thread may keep a Window* between calls that run no procedure; code
// that runs a procedure keeps the HWND and looks the window up again afterwards.
#pragma once

#include "platform/display.h"
#include "platform/paint.h"
#include "platform/window_class.h"
#include "platform/winuser.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _cairo_surface;

namespace platform::detail {

// A set of non-overlapping rectangles.
class Region {
 public:
  void Add(const RECT& r);
  void Subtract(const RECT& r);
  void Intersect(const RECT& r);
  void Offset(int dx, int dy);
  void Clear() { RectList.clear(); }
  bool Empty() const { return RectList.empty(); }
  RECT Bounds() const;
  const std::vector<RECT>& Rects() const { return RectList; }

 private:
  std::vector<RECT> RectList;
};

struct ThreadQueue;

struct Window {
  HWND Handle = nullptr;
  std::wstring ClassName;
  UINT ClassStyle = 0;
  COLORREF Background = kNoBackground;
  std::function<CWnd*()> MakeWrapper;
  std::unique_ptr<ClassProc> Proc;
  CWnd* Object = nullptr;         // the attached C++ object
  std::unique_ptr<CWnd> Wrapper;  // FromHandle's wrapper when there is no object
  Window* Parent = nullptr;       // WS_CHILD windows
  Window* Owner = nullptr;        // top-level windows
  std::vector<Window*> Children;  // z-order, top first
  int Id = 0;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  LONG_PTR UserData = 0;
  RECT Rect{0, 0, 0, 0};  // window rectangle: parent client coordinates, or screen for top-level
  std::wstring Text;
  HFONT Font = nullptr;
  ThreadQueue* Queue = nullptr;
  bool Destroying = false;
  bool Created = false;  // WM_CREATE has run

  // painting
  Region Update;  // client coordinates
  bool EraseNeeded = false;
  int PaintCount = 0;
  bool PaintOpened = false;
  std::unique_ptr<PaintTarget> Paint;  // the open paint pass

  // dialogs
  bool IsDialog = false;
  HWND FocusSave = nullptr;
  WORD DefId = IDOK;
  std::wstring FontName;
  int FontPoints = 8;
  INT_PTR DialogResult = 0;
  bool DialogEnding = false;  // EndDialog ran: the dialog no longer takes the focus back

  // top-level windows
  NativeWindowId Native = 0;
  _cairo_surface* Surface = nullptr;  // the image, once made (ImageOf)
  int ImagesMade = 0;                 // images made or resized for it
  Region Dirty;                       // window coordinates, to present
  bool Minimized = false;
  HWND LastActivePopup = nullptr;
  HICON BigIcon = nullptr;  // WM_SETICON
  HICON SmallIcon = nullptr;
};

struct SentItem {
  HWND Hwnd = nullptr;
  UINT Message = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  std::function<void()> Task;
  LRESULT Result = 0;
  bool Done = false;
  ThreadQueue* Sender = nullptr;
};

struct PostedItem {
  MSG Msg{};
  std::function<void()> Task;
};

struct Timer {
  HWND Hwnd;
  UINT_PTR Id;
  UINT Period;
  std::uint64_t Due;
  TIMERPROC Proc;
};

// The thread's TrackMouseEvent request.
struct MouseTrack {
  HWND Hwnd = nullptr;
  DWORD Flags = 0;  // TME_HOVER | TME_LEAVE still to report
  DWORD HoverTime = 0;
  std::uint64_t HoverDue = 0;
  POINT HoverPoint{0, 0};  // screen point the pointer rests around
};

struct ThreadQueue {
  std::thread::id Thread;
  bool Alive = true;
  std::atomic<bool> UsesDisplay{false};  // owns top-level windows: the display wakes it
  // False once a look found no window of the queue's top levels to paint, until one is
  // invalidated, restored or made: an idle loop does not walk the whole tree on every wake.
  std::atomic<bool> PaintPending{true};

  // guarded by mutex
  std::mutex Mutex;
  std::condition_variable Wake;
  bool WakePending = false;
  std::deque<std::shared_ptr<SentItem>> Sent;
  std::deque<PostedItem> Posted;
  std::deque<InputEvent> Input;  // from the test seams
  std::vector<Timer> Timers;
  // While PumpPending runs: the timers taken are those due by its start, so that a timer whose
  // handling takes longer than its period cannot keep the pump going for ever.
  std::uint64_t TimersDueBy = ~std::uint64_t{0};
  bool Quit = false;
  int QuitCode = 0;

  // the owning thread's own state (no lock; the three windows may be read elsewhere)
  std::atomic<HWND> Focus{nullptr};
  std::atomic<HWND> Active{nullptr};
  std::atomic<HWND> Capture{nullptr};
  int InSendMessage = 0;
  MSG LastKeyMsg{};
  wchar_t LastKeyChar = 0;
  HWND LastClickWnd = nullptr;
  UINT LastClickMsg = 0;
  std::uint64_t LastClickTime = 0;
  POINT LastClickPoint{0, 0};
  HWND Moving = nullptr;  // a top-level window dragged by its caption
  POINT MoveStart{0, 0};
  RECT MoveStartRect{0, 0, 0, 0};
  POINT Cursor{0, 0};
  UINT Buttons = 0;   // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON held
  UINT KeyState = 0;  // MK_SHIFT | MK_CONTROL held
  DWORD LastMessageTime = 0;
  bool PointerAway = true;  // the pointer is over none of the thread's windows
  MouseTrack Track;
  std::vector<HWND> TopLevels;  // z-order, top first
};

std::recursive_mutex& TreeLock();
Window* Lookup(HWND hwnd);  // TreeLock held; nullptr for no window
// The calling thread's queue (made on first use).
ThreadQueue& CurrentQueue();
// The UI thread's queue: the main window's thread, else the first thread that made a window.
ThreadQueue* UiQueue();
void SetUiQueue(ThreadQueue* queue);
void WakeQueue(ThreadQueue& queue);
bool OnThreadOf(const Window* w);

// Calls the window's procedure (its object's WindowProc, else its class procedure) on
// the calling thread, with CurrentMessage set.
LRESULT CallWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Runs fn on the window's thread (at once when that is the calling thread).
void RunOnWindowThread(HWND hwnd, const std::function<void()>& fn);
// Handles the messages other threads sent to the calling thread. With `answer`, a
// message it answers gets that reply without its handler running.
int ProcessSentMessages(ThreadQueue& q, const std::function<bool(const MSG&, LRESULT*)>* answer = nullptr);
// Waits until something may be ready for the queue or the deadline (layer clock) passed.
void WaitForWork(ThreadQueue& q, std::uint64_t deadline);
constexpr std::uint64_t kNoDeadline = ~std::uint64_t{0};

// Geometry (TreeLock held)
RECT ClientRectInWindow(const Window* w);  // the client area in window coordinates
POINT ClientOriginOnScreen(const Window* w);
RECT WindowRectOnScreen(const Window* w);
Window* TopLevelOf(Window* w);
bool IsVisibleChain(const Window* w);
bool IsDescendant(const Window* ancestor, const Window* w);

// Focus and activation (owning thread)
HWND SetFocusImpl(HWND hwnd);
void ActivateWindow(HWND top, bool setFocus, UINT how = WA_ACTIVE);
// After `w` is hidden, disabled or about to be destroyed: move focus, capture and
// activation away from it.
void MoveFocusAwayFrom(HWND hwnd, bool topLevelGoing);
// The top-level window is now minimised (or no longer), as the display did at once or reported:
// its state and style follow, a minimised window gives the focus away, a restored one paints
// what waited.
void FollowMinimized(HWND hwnd, bool minimized);

// Painting (paint.cpp)
void InvalidateWindowArea(Window* w, bool erase);  // w's window rect and everything under it
// A top-level window's image at the window's size: made, or resized with its pixels kept, when
// something first draws on, reads or shows it, so that a window sized during its set-up makes one
// image, at the size it is shown.
_cairo_surface* ImageOf(Window* top);
void DestroySurface(Window* top);
HWND FindWindowToPaint(ThreadQueue& q);
// Marks the queue of w's top-level window as having a window to paint. TreeLock held.
void NotePaintPending(Window* w);
void AfterPaintDispatch(HWND hwnd);
void PresentDirty(ThreadQueue& q);
void FillNonClient(Window* top);
bool DefaultErase(HWND hwnd);
void DefaultPaint(HWND hwnd);
RECT NonClientInsets(DWORD style, DWORD exStyle);
DefaultProcHook GetDefaultProcHook();

// The name a top-level window with `text` shows the window system: its text, or the program's
// desktop name when it has none (window.cpp).
std::wstring NativeTitle(const std::wstring& text);

// Icons (window_icons.cpp): WM_SETICON and WM_GETICON of the default procedure; a
// top-level window's icons go to its native window.
LRESULT SetWindowIcon(HWND hwnd, WPARAM which, HICON icon);
LRESULT GetWindowIcon(HWND hwnd, WPARAM which);
// Before a top-level window is minimised: one without a big icon asks WM_QUERYDRAGICON.
void AskDragIcon(HWND hwnd);

// System menus (menu.cpp): a window's system menu goes with it; the menu opens at a
// screen point and its pick is posted as WM_SYSCOMMAND.
void DropSystemMenu(HWND hwnd);
void TrackSystemMenu(HWND hwnd, POINT screen);

// Input (queue.cpp)
bool InputToMessage(ThreadQueue& q, const InputEvent& ev, MSG* msg);
void BeginMoveDrag(HWND top, POINT screen);

// Dialog manager (dialog.cpp)
LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void RegisterBuiltInClasses();

}  // namespace platform::detail

namespace platform::detail {
// The object CreateWindowExW attaches to the next window the calling thread creates
// (before the first message), for CWnd::CreateEx and dialogs.
void SetPendingAttach(CWnd* object);
// Dialog font of a dialog window, kept for MapDialogRect.
void SetDialogFont(HWND dialog, const std::wstring& name, int points);
// The owner chain: true when `w` is owned (directly or further up) by `owner`.
bool IsOwnedBy(const Window* w, const Window* owner);
// Tasks and input for another thread's queue (test seams).
void PostTask(ThreadQueue& target, std::function<void()> fn);
void PostInput(ThreadQueue& target, const InputEvent& ev);
void RunOnQueue(ThreadQueue& target, const std::function<void()>& fn);
// Delete a wrapper / detach an object when the window goes (cwnd.cpp).
void DetachObjectOnDestroy(Window* w);
// The deepest visible window of the thread at a screen point (a disabled child gives
// its parent); TreeLock held.
Window* WindowAtPoint(ThreadQueue& q, POINT screen);

// TrackMouseEvent's reports (mouse_tracking.cpp). After every pointer event: the window
// now under the pointer (nullptr: none of the thread's), which ends a leave request for
// another window and restarts the hover wait when the pointer moved off its point.
void FollowPointer(ThreadQueue& q, HWND under, POINT screen);
// The hover report that is due, as a message to dispatch; false when none is.
bool TakeDueHover(ThreadQueue& q, MSG* msg);
// When the pending hover report falls due (kNoDeadline: none).
std::uint64_t NextHoverDue(ThreadQueue& q);
}  // namespace platform::detail
