// The X11 display backend.
#include "platform/x11_display.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/cstring.h"
#include "platform/mouse_hook.h"
#include "platform/winuser.h"

// Xlib names some event types with macros that clash with the layer's event names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
constexpr int kXExpose = Expose;
#undef Expose

#include "x11_keys.h"
#include "x11_shared_pixels.h"

namespace platform {
namespace {

UINT KeyState(unsigned int state) {
  UINT flags = 0;
  if (state & ShiftMask) flags |= MK_SHIFT;
  if (state & ControlMask) flags |= MK_CONTROL;
  if (state & Button1Mask) flags |= MK_LBUTTON;
  if (state & Button2Mask) flags |= MK_MBUTTON;
  if (state & Button3Mask) flags |= MK_RBUTTON;
  return flags;
}

class X11Display final : public DisplayBackend {
 public:
  X11Display(::Display* dpy, bool shareMemory) : Dpy(dpy), Screen(DefaultScreen(dpy)) {
    if (shareMemory) {
      SharedPixels = std::make_unique<X11SharedPixels>(Dpy);
      if (!SharedPixels->Attached()) SharedPixels.reset();
    }
    DeleteWindow = XInternAtom(Dpy, "WM_DELETE_WINDOW", False);
    Protocols = XInternAtom(Dpy, "WM_PROTOCOLS", False);
    MotifHints = XInternAtom(Dpy, "_MOTIF_WM_HINTS", False);
    NetWmName = XInternAtom(Dpy, "_NET_WM_NAME", False);
    Utf8String = XInternAtom(Dpy, "UTF8_STRING", False);
    NetWmIcon = XInternAtom(Dpy, "_NET_WM_ICON", False);
    WmState = XInternAtom(Dpy, "WM_STATE", False);
    NetWmState = XInternAtom(Dpy, "_NET_WM_STATE", False);
    NetWmStateHidden = XInternAtom(Dpy, "_NET_WM_STATE_HIDDEN", False);
    NetWmIconName = XInternAtom(Dpy, "_NET_WM_ICON_NAME", False);
    NetWmPid = XInternAtom(Dpy, "_NET_WM_PID", False);
    NetWmWindowType = XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE", False);
    TypeNormal = XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    TypeDialog = XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    TypeMenu = XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    // Held keys repeat as presses without releases in between.
    XkbSetDetectableAutoRepeat(Dpy, True, nullptr);
    // A lost connection (the server died, the session ended) is reported as an event instead of
    // ending the process from inside Xlib, so that the program closes in order. A write to the
    // dead connection fails instead of raising SIGPIPE: only the UI thread writes to it.
    XSetIOErrorHandler(&X11Display::ReportConnectionLost);
    XSetIOErrorExitHandler(Dpy, &X11Display::ConnectionLost, this);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    ScreenDpi = ReadDpi();
    OpenInputMethod();
    if (pipe(WakePipe) == 0) {
      fcntl(WakePipe[0], F_SETFL, O_NONBLOCK);
      fcntl(WakePipe[1], F_SETFL, O_NONBLOCK);
    } else {
      WakePipe[0] = WakePipe[1] = -1;
    }
    WatchConnectionAndWakePipe();
  }

  ~X11Display() override {
    // After the loss Xlib drops every request instead of sending it (its I/O error flag is set
    // and its exit handler returned), so the same calls free what the connection held here.
    for (auto& [id, w] : Windows) {
      if (w.Ic) XDestroyIC(w.Ic);
      XFreeGC(Dpy, w.Gc);
      XDestroyWindow(Dpy, w.Xid);
    }
    if (Im) XCloseIM(Im);
    SharedPixels.reset();
    XCloseDisplay(Dpy);
    if (WakePipe[0] >= 0) close(WakePipe[0]);
    if (WakePipe[1] >= 0) close(WakePipe[1]);
    if (Epoll >= 0) close(Epoll);
  }

  NativeWindowId CreateWindow(const RECT& r, const std::wstring& title, NativeWindowId owner, bool decorated,
                              NativeWindowKind kind) override {
    if (Lost) return 0;
    const int w = std::max<int>(1, r.right - r.left), h = std::max<int>(1, r.bottom - r.top);
    XSetWindowAttributes attrs{};
    attrs.background_pixmap = 0;  // no background: the backing image covers the window
    attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                       LeaveWindowMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask |
                       FocusChangeMask | PropertyChangeMask;
    unsigned long mask = CWBackPixmap | CWEventMask;
    // Drop lists and menus are the program's own: no window manager frames, places or focuses them.
    if (kind == NativeWindowKind::kMenu) {
      attrs.override_redirect = True;
      mask |= CWOverrideRedirect;
    }
    ::Window xid = XCreateWindow(Dpy, RootWindow(Dpy, Screen), r.left, r.top, w, h, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, mask, &attrs);
    XSetWMProtocols(Dpy, xid, &DeleteWindow, 1);
    if (!decorated) {
      // Motif hints: flags = decorations, decorations = none.
      long hints[5] = {2, 0, 0, 0, 0};
      XChangeProperty(Dpy, xid, MotifHints, MotifHints, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(hints), 5);
    }
    auto ownerIt = Windows.find(owner);
    if (ownerIt != Windows.end()) XSetTransientForHint(Dpy, xid, ownerIt->second.Xid);
    Win& win = Windows[xid];
    win.Xid = xid;
    win.Gc = XCreateGC(Dpy, xid, 0, nullptr);
    win.Rect = r;
    win.Parent = RootWindow(Dpy, Screen);
    if (Im) {
      win.Ic = XCreateIC(Im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, xid,
                         XNFocusWindow, xid, nullptr);
      long imEvents = 0;
      if (win.Ic && !XGetICValues(win.Ic, XNFilterEvents, &imEvents, nullptr)) {
        XSelectInput(Dpy, xid, attrs.event_mask | imEvents);
      }
    }
    SetHints(win);
    SetIdentity(xid, kind);
    SetTitle(xid, title);
    XFlush(Dpy);
    return xid;
  }

  void DestroyWindow(NativeWindowId window) override {
    auto it = Windows.find(window);
    if (it == Windows.end() || Lost) return;
    if (Grabbed == window) SetPointerGrab(window, false);
    if (it->second.Ic) XDestroyIC(it->second.Ic);
    XFreeGC(Dpy, it->second.Gc);
    XDestroyWindow(Dpy, it->second.Xid);
    Windows.erase(it);
    XFlush(Dpy);
  }

  void SetWindowRect(NativeWindowId window, const RECT& r) override {
    Win* w = Find(window);
    if (!w) return;
    w->Rect = r;
    SetHints(*w);
    XMoveResizeWindow(Dpy, w->Xid, r.left, r.top, std::max<int>(1, r.right - r.left),
                      std::max<int>(1, r.bottom - r.top));
    XFlush(Dpy);
  }

  void ShowWindow(NativeWindowId window, bool visible) override {
    Win* w = Find(window);
    if (!w) return;
    if (visible) {
      XMapRaised(Dpy, w->Xid);
      // Window managers may place a mapped window where they like; ours says where.
      XMoveWindow(Dpy, w->Xid, w->Rect.left, w->Rect.top);
    } else {
      XUnmapWindow(Dpy, w->Xid);
    }
    XFlush(Dpy);
  }

  // A window manager iconifies the window and says so in its state properties (FollowIconic);
  // with none the request goes unanswered and the window stays as it is.
  bool MinimizeWindow(NativeWindowId window, bool minimized) override {
    Win* w = Find(window);
    if (!w) return false;
    if (minimized) {
      XIconifyWindow(Dpy, w->Xid, Screen);
    } else {
      XMapRaised(Dpy, w->Xid);
    }
    XFlush(Dpy);
    return false;
  }

  // The name in UTF-8 for the desktops that read _NET_WM_NAME, and in WM_NAME as Latin-1 text where
  // it is that, else compound text, for the window managers that read only the older property.
  void SetTitle(NativeWindowId window, const std::wstring& title) override {
    Win* w = Find(window);
    if (!w) return;
    std::string utf8 = platform::ToUtf8(title);
    for (Atom name : {NetWmName, NetWmIconName})
      XChangeProperty(Dpy, w->Xid, name, Utf8String, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    char* list[] = {utf8.data()};
    XTextProperty text{};
    if (Xutf8TextListToTextProperty(Dpy, list, 1, XStdICCTextStyle, &text) >= Success) {
      XSetWMName(Dpy, w->Xid, &text);
      XSetWMIconName(Dpy, w->Xid, &text);
      XFree(text.value);
    }
    XFlush(Dpy);
  }

  // _NET_WM_ICON: for each icon its width, height and ARGB pixels, one long each.
  void SetIcons(NativeWindowId window, const std::vector<const ImageData*>& icons) override {
    Win* w = Find(window);
    if (!w) return;
    if (icons.empty()) {
      XDeleteProperty(Dpy, w->Xid, NetWmIcon);
      return;
    }
    std::vector<unsigned long> data;
    for (const ImageData* icon : icons) {
      data.push_back(static_cast<unsigned long>(icon->Width));
      data.push_back(static_cast<unsigned long>(icon->Height));
      data.insert(data.end(), icon->Pixels.begin(), icon->Pixels.end());
    }
    XChangeProperty(Dpy, w->Xid, NetWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    XFlush(Dpy);
  }

  // Each rectangle goes through the shared segment where there is one, else in a request of
  // its own carrying its pixels.
  void Present(NativeWindowId window, const ImageView& image, const std::vector<RECT>& rects) override {
    Win* w = Find(window);
    if (!w || !image.Pixels) return;
    const RECT whole{0, 0, image.Width, image.Height};
    XImage* x = nullptr;
    for (const RECT& rect : rects) {
      RECT r;
      if (!IntersectRect(&r, &rect, &whole)) continue;
      if (SharedPixels) {
        SharedPixels->Put(w->Xid, w->Gc, image, r);
        continue;
      }
      if (!x) {
        x = XCreateImage(Dpy, DefaultVisual(Dpy, Screen), DefaultDepth(Dpy, Screen), ZPixmap, 0,
                         reinterpret_cast<char*>(const_cast<std::uint32_t*>(image.Pixels)), image.Width,
                         image.Height, 32, image.StrideBytes);
        if (!x) return;
      }
      XPutImage(Dpy, w->Xid, w->Gc, x, r.left, r.top, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    if (x) {
      x->data = nullptr;  // the pixels belong to the backing image
      XDestroyImage(x);
    }
    XFlush(Dpy);
  }

  bool PresentsThroughSharedMemory() const { return SharedPixels != nullptr; }

  void WaitForEvents(int timeoutMs) override {
    if (Lost) {
      // Only the wake pipe is left to wait on; the loss itself is an event still to take.
      if (!LossReported) return;
      pollfd wake{WakePipe[0], POLLIN, 0};
      if (WakePipe[0] >= 0 && poll(&wake, 1, timeoutMs) > 0) DrainWakePipe();
      return;
    }
    if (!PendingEvents.empty() || XEventsQueued(Dpy, QueuedAlready) > 0) return;
    // A request made since the last look may have been a round trip, during which the
    // connection's library read events that poll cannot see: XPending flushes the requests and
    // takes those events. With no request since, the socket holds all there is to see, and a
    // timer's wake-up costs no read.
    if (NextRequest(Dpy) != RequestAtLastLook) {
      const int pending = XPending(Dpy);
      RequestAtLastLook = NextRequest(Dpy);
      if (pending > 0) return;
    }
    bool woken = false;
    if (Epoll >= 0) {
      epoll_event ready[2];
      const int count = epoll_wait(Epoll, ready, 2, timeoutMs);
      if (count < 0) ConnectionMayHaveData = true;
      for (int i = 0; i < count; ++i)
        (ready[i].data.fd == WakePipe[0] ? woken : ConnectionMayHaveData) = true;
    } else {
      pollfd fds[2] = {{ConnectionNumber(Dpy), POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
      if (poll(fds, WakePipe[0] >= 0 ? 2 : 1, timeoutMs) < 0 || fds[0].revents != 0)
        ConnectionMayHaveData = true;
      woken = WakePipe[0] >= 0 && fds[1].revents != 0;
    }
    if (woken) DrainWakePipe();
  }

  // The events Xlib holds, reading the connection only when the last wait saw data on it or a
  // while has passed without a read: a timer's wake-up costs no read of an empty socket, and a loop
  // too busy to wait still takes its input.
  int QueuedEvents() {
    const int queued = XEventsQueued(Dpy, QueuedAlready);
    if (queued > 0) return queued;
    const auto now = std::chrono::steady_clock::now();
    if (!ConnectionMayHaveData && now - LastConnectionRead < kLongestUnreadTime) return 0;
    ConnectionMayHaveData = false;
    LastConnectionRead = now;
    return XPending(Dpy);
  }

  bool NextEvent(InputEvent* event) override {
    for (;;) {
      while (!Lost && PendingEvents.empty() && QueuedEvents() > 0) {
        XEvent e;
        XNextEvent(Dpy, &e);
        // The input method takes what it composes (a Chinese syllable's keys, say).
        if (XFilterEvent(&e, 0)) continue;
        Translate(e);
      }
      if (PendingEvents.empty()) {
        if (!Lost || LossReported) return false;
        LossReported = true;
        event->Type = InputEvent::Kind::kDisplayLost;
        return true;
      }
      *event = PendingEvents.front();
      PendingEvents.pop_front();
      return true;
    }
  }

  void Wake() override {
    if (WakePipe[1] >= 0) {
      char one = 1;
      ssize_t ignored = write(WakePipe[1], &one, 1);
      (void)ignored;
    }
  }

  int Dpi() override { return ScreenDpi; }

 private:
  // The desktop's font DPI when it sets one, else from the screen's physical size.
  int ReadDpi() {
    if (const char* resources = XResourceManagerString(Dpy)) {
      if (const char* at = std::strstr(resources, "Xft.dpi:")) {
        double dpi = std::atof(at + 8);
        if (dpi > 0) return static_cast<int>(std::lround(dpi));
      }
    }
    int mm = DisplayWidthMM(Dpy, Screen);
    if (mm <= 0) return 96;
    return static_cast<int>(std::lround(DisplayWidth(Dpy, Screen) * 25.4 / mm));
  }

 public:
  RECT ScreenRect() override { return RECT{0, 0, DisplayWidth(Dpy, Screen), DisplayHeight(Dpy, Screen)}; }

  void SetPointerGrab(NativeWindowId window, bool grabbed) override {
    if (Lost) return;
    Win* w = Find(window);
    if (grabbed && w) {
      XGrabPointer(Dpy, w->Xid, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                   GrabModeAsync, 0, 0, CurrentTime);
      Grabbed = window;
    } else if (!grabbed && Grabbed != 0) {
      XUngrabPointer(Dpy, CurrentTime);
      Grabbed = 0;
    }
    XFlush(Dpy);
  }

 private:
  struct Win {
    ::Window Xid = 0;
    GC Gc = nullptr;
    XIC Ic = nullptr;
    // Where the window is on the screen (where the layer put it, or where the server has since said
    // it is) and the size the layer gave it.
    RECT Rect{0, 0, 0, 0};
    // The root, or the frame a window manager put the window in.
    ::Window Parent = 0;
    // The window manager holds the window iconified.
    bool Iconic = false;
  };

  // The waits watch the connection and the wake pipe through one epoll set, made once, instead of
  // handing both to poll at every wait: a wait costs the system less, which counts at the main
  // window's hundred timer wake-ups a second. Without the set the waits poll.
  void WatchConnectionAndWakePipe() {
    Epoll = epoll_create1(EPOLL_CLOEXEC);
    if (Epoll < 0) return;
    for (int fd : {ConnectionNumber(Dpy), WakePipe[0]}) {
      if (fd < 0) continue;
      epoll_event watch{};
      watch.events = EPOLLIN;
      watch.data.fd = fd;
      if (epoll_ctl(Epoll, EPOLL_CTL_ADD, fd, &watch) != 0) {
        close(Epoll);
        Epoll = -1;
        return;
      }
    }
  }

  // The desktop's input method, opened in the user's character locale so that composed
  // text (Chinese from an input method) arrives; the program's own locale is restored.
  void OpenInputMethod() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = current ? current : "C";
    if (std::setlocale(LC_CTYPE, "") && XSupportsLocale()) {
      XSetLocaleModifiers("");
      Im = XOpenIM(Dpy, nullptr, nullptr, nullptr);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
  }

  // The window, while the connection lasts: every request to the server goes through here or
  // checks the loss itself.
  Win* Find(NativeWindowId id) {
    if (Lost) return nullptr;
    auto it = Windows.find(id);
    return it == Windows.end() ? nullptr : &it->second;
  }

  // Who the window belongs to and what it is, for the window manager and the task bar: the
  // program's file name and its capitalised form as the class, the process and its machine, the
  // window's type.
  void SetIdentity(::Window xid, NativeWindowKind kind) {
    std::string name = program_invocation_short_name;
    std::string className = name;
    if (!className.empty())
      className[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(className[0])));
    XClassHint classHint{name.data(), className.data()};
    XSetClassHint(Dpy, xid, &classHint);
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(Dpy, xid, NetWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    char host[256] = {};
    if (gethostname(host, sizeof(host) - 1) == 0) {
      XTextProperty machine{reinterpret_cast<unsigned char*>(host), XA_STRING, 8, std::strlen(host)};
      XSetWMClientMachine(Dpy, xid, &machine);
    }
    const Atom type = kind == NativeWindowKind::kDialog ? TypeDialog
                      : kind == NativeWindowKind::kMenu ? TypeMenu
                                                        : TypeNormal;
    XChangeProperty(Dpy, xid, NetWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
  }

  // Xlib's word on a connection that has gone, for every connection of the process; what follows is
  // the connection's exit handler, which ends the process unless the connection is ours.
  static int ReportConnectionLost(::Display* dpy) {
    std::fprintf(stderr, "The connection to the X display %s was lost.\n", DisplayString(dpy));
    return 0;
  }
  // Our connection's exit handler: returning keeps the process running.
  static void ConnectionLost(::Display*, void* self) { static_cast<X11Display*>(self)->Lost = true; }

  void DrainWakePipe() {
    char drain[64];
    while (read(WakePipe[0], drain, sizeof(drain)) > 0) {
    }
  }

  // The program's windows keep the size the layer gives them. Static gravity makes a window
  // manager that frames the window put the window itself, not its frame, where the layer asks.
  void SetHints(const Win& w) {
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PMinSize | PMaxSize | PWinGravity;
    hints.win_gravity = StaticGravity;
    hints.x = w.Rect.left;
    hints.y = w.Rect.top;
    hints.width = hints.min_width = hints.max_width = std::max<int>(1, w.Rect.right - w.Rect.left);
    hints.height = hints.min_height = hints.max_height = std::max<int>(1, w.Rect.bottom - w.Rect.top);
    XSetWMNormalHints(Dpy, w.Xid, &hints);
  }

  // The window's corner is now at (x, y) on the screen: the layer hears of it when that is news.
  void FollowPlace(Win& w, int x, int y) {
    if (x == w.Rect.left && y == w.Rect.top) return;
    OffsetRect(&w.Rect, x - w.Rect.left, y - w.Rect.top);
    Push(InputEvent::Kind::kMoved, w.Xid, [&](InputEvent& ev) { ev.Screen = POINT{x, y}; });
  }

  // The same, asking the server where the window's corner is on the screen.
  void FollowPlaceOnScreen(Win& w) {
    int x = 0, y = 0;
    ::Window child = 0;
    if (XTranslateCoordinates(Dpy, w.Xid, RootWindow(Dpy, Screen), 0, 0, &x, &y, &child))
      FollowPlace(w, x, y);
  }

  // Whether the window manager holds the window iconified: its WM_STATE says iconic, or its
  // _NET_WM_STATE holds hidden. The layer hears of a change.
  void FollowIconic(Win& w) {
    bool iconic = false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(Dpy, w.Xid, WmState, 0, 2, False, WmState, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count >= 1)
      iconic = reinterpret_cast<const long*>(data)[0] == IconicState;
    if (data) XFree(data);
    data = nullptr;
    if (!iconic &&
        XGetWindowProperty(Dpy, w.Xid, NetWmState, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
      const auto* states = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count && !iconic; ++i) iconic = states[i] == NetWmStateHidden;
    }
    if (data) XFree(data);
    if (iconic == w.Iconic) return;
    w.Iconic = iconic;
    Push(iconic ? InputEvent::Kind::kMinimized : InputEvent::Kind::kRestored, w.Xid, [](InputEvent&) {});
  }

  void Push(InputEvent::Kind type, ::Window window, auto fill) {
    InputEvent ev;
    ev.Type = type;
    ev.Window = window;
    fill(ev);
    PendingEvents.push_back(ev);
  }

  void Translate(const XEvent& e) {
    switch (e.type) {
      case MotionNotify:
        Push(InputEvent::Kind::kMouseMove, e.xmotion.window, [&](InputEvent& ev) {
          ev.Screen = POINT{e.xmotion.x_root, e.xmotion.y_root};
          ev.KeyState = KeyState(e.xmotion.state);
        });
        break;
      case LeaveNotify:
        // Leaves caused by a grab starting or ending are not the pointer moving away.
        if (e.xcrossing.mode == NotifyNormal)
          Push(InputEvent::Kind::kPointerLeft, e.xcrossing.window, [&](InputEvent& ev) {
            ev.Screen = POINT{e.xcrossing.x_root, e.xcrossing.y_root};
          });
        break;
      case ButtonPress:
      case ButtonRelease: {
        const XButtonEvent& b = e.xbutton;
        if (b.button == Button4 || b.button == Button5) {
          // One notch a press; the release carries nothing.
          if (e.type == ButtonPress) {
            Push(InputEvent::Kind::kWheel, b.window, [&](InputEvent& ev) {
              ev.Screen = POINT{b.x_root, b.y_root};
              ev.WheelDelta = b.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
              ev.KeyState = KeyState(b.state);
            });
          }
          break;
        }
        if (b.button < Button1 || b.button > Button3) break;
        // The press says where its window is: the pointer on the screen less the pointer in the
        // window. A window manager may have moved the window without a notice that reached us.
        if (e.type == ButtonPress)
          if (Win* w = Find(b.window)) FollowPlace(*w, b.x_root - b.x, b.y_root - b.y);
        Push(e.type == ButtonPress ? InputEvent::Kind::kButtonDown : InputEvent::Kind::kButtonUp, b.window,
             [&](InputEvent& ev) {
               ev.Screen = POINT{b.x_root, b.y_root};
               ev.Button = static_cast<int>(b.button);
               ev.KeyState = KeyState(b.state);
             });
        break;
      }
      case KeyPress:
      case KeyRelease: {
        XKeyEvent k = e.xkey;
        const bool down = e.type == KeyPress;
        KeySym plain = XLookupKeysym(&k, 0);
        KeySym typed = 0;
        std::wstring text;
        bool hasKey = true;
        Win* w = Find(k.window);
        if (down && w && w->Ic) {
          char buffer[64];
          Status status = 0;
          int n = Xutf8LookupString(w->Ic, &k, buffer, sizeof(buffer), &typed, &status);
          if (status == XLookupChars || status == XLookupBoth)
            text = platform::FromUtf8(std::string_view(buffer, n));
          hasKey = status == XLookupKeySym || status == XLookupBoth;
        } else {
          char buffer[16];
          XLookupString(&k, buffer, sizeof(buffer), &typed, nullptr);
        }
        if (down && !hasKey) {
          // Text from the input method alone: characters without a key.
          for (wchar_t c : text) Push(InputEvent::Kind::kChar, k.window, [&](InputEvent& ev) { ev.Ch = c; });
          break;
        }
        const bool repeat = down && Held.count(k.keycode) != 0;
        if (down) {
          Held.insert(k.keycode);
        } else {
          Held.erase(k.keycode);
        }
        wchar_t ch = 0;
        if (down && (k.state & ControlMask)) {
          // Ctrl with a letter types its control character (Ctrl+A is 1), as on the platform.
          UINT vk = VirtualKeyOf(plain);
          if (vk >= 'A' && vk <= 'Z') ch = static_cast<wchar_t>(vk - 'A' + 1);
        } else if (down) {
          ch = CharacterOf(typed);
          if (ch == 0 && text.size() == 1 && text[0] >= 0x20) ch = text[0];
        }
        Push(down ? InputEvent::Kind::kKeyDown : InputEvent::Kind::kKeyUp, k.window, [&](InputEvent& ev) {
          ev.Vk = VirtualKeyOf(plain);
          ev.ScanCode = k.keycode;
          ev.Repeat = repeat;
          ev.Ch = ch;
          ev.KeyState = KeyState(k.state);
        });
        break;
      }
      case ClientMessage:
        if (e.xclient.message_type == Protocols && static_cast<Atom>(e.xclient.data.l[0]) == DeleteWindow) {
          Push(InputEvent::Kind::kClose, e.xclient.window, [](InputEvent&) {});
        }
        break;
      case kXExpose:
        if (e.xexpose.count == 0) Push(InputEvent::Kind::kExpose, e.xexpose.window, [](InputEvent&) {});
        break;
      case ConfigureNotify: {
        const XConfigureEvent& c = e.xconfigure;
        Win* w = Find(c.window);
        if (!w) break;
        // A window manager's own notice gives the place on the screen; the server's gives it in
        // the parent, which is the manager's frame once it has reparented the window.
        if (c.send_event || w->Parent == RootWindow(Dpy, Screen)) {
          FollowPlace(*w, c.x, c.y);
        } else {
          FollowPlaceOnScreen(*w);
        }
        break;
      }
      case ReparentNotify:
        if (Win* w = Find(e.xreparent.window)) {
          w->Parent = e.xreparent.parent;
          FollowPlaceOnScreen(*w);
        }
        break;
      case MapNotify:
      case UnmapNotify:
        if (Win* w = Find(e.type == MapNotify ? e.xmap.window : e.xunmap.window)) FollowIconic(*w);
        break;
      case PropertyNotify:
        if (e.xproperty.atom == WmState || e.xproperty.atom == NetWmState)
          if (Win* w = Find(e.xproperty.window)) FollowIconic(*w);
        break;
      case FocusIn:
        if (Win* w = Find(e.xfocus.window); w && w->Ic) XSetICFocus(w->Ic);
        Push(InputEvent::Kind::kActivate, e.xfocus.window, [](InputEvent&) {});
        break;
      case FocusOut:
        if (Win* w = Find(e.xfocus.window); w && w->Ic) XUnsetICFocus(w->Ic);
        break;
      default:
        break;
    }
  }

  ::Display* Dpy;
  int Screen;
  // The segment the pixels go through to a server on this machine; none: in the requests.
  std::unique_ptr<X11SharedPixels> SharedPixels;
  Atom DeleteWindow, Protocols, MotifHints, NetWmName, Utf8String, NetWmIcon, NetWmIconName, NetWmPid;
  Atom NetWmWindowType, TypeNormal, TypeDialog, TypeMenu;
  Atom WmState, NetWmState, NetWmStateHidden;
  int WakePipe[2];
  int Epoll = -1;
  static constexpr std::chrono::milliseconds kLongestUnreadTime{50};
  bool ConnectionMayHaveData = true;
  // The number of the next request when WaitForEvents last flushed the connection.
  unsigned long RequestAtLastLook = 0;
  std::chrono::steady_clock::time_point LastConnectionRead;
  std::map<NativeWindowId, Win> Windows;
  std::deque<InputEvent> PendingEvents;
  std::set<unsigned int> Held;
  NativeWindowId Grabbed = 0;
  bool Lost = false;  // the connection has gone: no more requests
  bool LossReported = false;
  int ScreenDpi = 96;
  XIM Im = nullptr;
};

}  // namespace

std::unique_ptr<DisplayBackend> OpenX11Display(const char* name, bool shareMemory) {
  ::Display* dpy = XOpenDisplay(name);
  if (!dpy) return nullptr;
  return std::make_unique<X11Display>(dpy, shareMemory);
}

bool PresentsThroughSharedMemory(const DisplayBackend& backend) {
  const auto* x11 = dynamic_cast<const X11Display*>(&backend);
  return x11 && x11->PresentsThroughSharedMemory();
}

bool ChooseDisplay() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return false;
  std::unique_ptr<DisplayBackend> x11 = OpenX11Display(name);
  if (!x11) return false;
  SetDisplay(std::move(x11));
  return true;
}

}  // namespace platform
