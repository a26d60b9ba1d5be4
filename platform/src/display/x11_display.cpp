// The X11 display backend.
#include "platform/x11_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>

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
  explicit X11Display(::Display* dpy) : dpy_(dpy), screen_(DefaultScreen(dpy)) {
    deleteWindow_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
    protocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    motifHints_ = XInternAtom(dpy_, "_MOTIF_WM_HINTS", False);
    netWmName_ = XInternAtom(dpy_, "_NET_WM_NAME", False);
    utf8String_ = XInternAtom(dpy_, "UTF8_STRING", False);
    netWmIcon_ = XInternAtom(dpy_, "_NET_WM_ICON", False);
    // Held keys repeat as presses without releases in between.
    XkbSetDetectableAutoRepeat(dpy_, True, nullptr);
    dpi_ = ReadDpi();
    OpenInputMethod();
    if (pipe(wake_) == 0) {
      fcntl(wake_[0], F_SETFL, O_NONBLOCK);
      fcntl(wake_[1], F_SETFL, O_NONBLOCK);
    } else {
      wake_[0] = wake_[1] = -1;
    }
  }

  ~X11Display() override {
    for (auto& [id, w] : windows_) {
      if (w.ic) XDestroyIC(w.ic);
      XFreeGC(dpy_, w.gc);
      XDestroyWindow(dpy_, w.xid);
    }
    if (im_) XCloseIM(im_);
    XCloseDisplay(dpy_);
    if (wake_[0] >= 0) close(wake_[0]);
    if (wake_[1] >= 0) close(wake_[1]);
  }

  NativeWindowId CreateWindow(const RECT& r, const std::wstring& title, NativeWindowId owner,
                              bool decorated) override {
    const int w = std::max<int>(1, r.right - r.left), h = std::max<int>(1, r.bottom - r.top);
    XSetWindowAttributes attrs{};
    attrs.background_pixmap = 0;  // no background: the backing image covers the window
    attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                       LeaveWindowMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask |
                       FocusChangeMask;
    ::Window xid = XCreateWindow(dpy_, RootWindow(dpy_, screen_), r.left, r.top, w, h, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attrs);
    XSetWMProtocols(dpy_, xid, &deleteWindow_, 1);
    if (!decorated) {
      // Motif hints: flags = decorations, decorations = none.
      long hints[5] = {2, 0, 0, 0, 0};
      XChangeProperty(dpy_, xid, motifHints_, motifHints_, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(hints), 5);
    }
    auto ownerIt = windows_.find(owner);
    if (ownerIt != windows_.end()) XSetTransientForHint(dpy_, xid, ownerIt->second.xid);
    Win& win = windows_[xid];
    win.xid = xid;
    win.gc = XCreateGC(dpy_, xid, 0, nullptr);
    win.rect = r;
    if (im_) {
      win.ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, xid,
                         XNFocusWindow, xid, nullptr);
      long imEvents = 0;
      if (win.ic && !XGetICValues(win.ic, XNFilterEvents, &imEvents, nullptr)) {
        XSelectInput(dpy_, xid, attrs.event_mask | imEvents);
      }
    }
    SetHints(win);
    SetTitle(xid, title);
    XFlush(dpy_);
    return xid;
  }

  void DestroyWindow(NativeWindowId window) override {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    if (grabbed_ == window) SetPointerGrab(window, false);
    if (it->second.ic) XDestroyIC(it->second.ic);
    XFreeGC(dpy_, it->second.gc);
    XDestroyWindow(dpy_, it->second.xid);
    windows_.erase(it);
    XFlush(dpy_);
  }

  void SetWindowRect(NativeWindowId window, const RECT& r) override {
    Win* w = Find(window);
    if (!w) return;
    w->rect = r;
    SetHints(*w);
    XMoveResizeWindow(dpy_, w->xid, r.left, r.top, std::max<int>(1, r.right - r.left),
                      std::max<int>(1, r.bottom - r.top));
    XFlush(dpy_);
  }

  void ShowWindow(NativeWindowId window, bool visible) override {
    Win* w = Find(window);
    if (!w) return;
    if (visible) {
      XMapRaised(dpy_, w->xid);
      // Window managers may place a mapped window where they like; ours says where.
      XMoveWindow(dpy_, w->xid, w->rect.left, w->rect.top);
    } else {
      XUnmapWindow(dpy_, w->xid);
    }
    XFlush(dpy_);
  }

  void MinimizeWindow(NativeWindowId window, bool minimized) override {
    Win* w = Find(window);
    if (!w) return;
    if (minimized) {
      XIconifyWindow(dpy_, w->xid, screen_);
    } else {
      XMapRaised(dpy_, w->xid);
    }
    XFlush(dpy_);
  }

  void SetTitle(NativeWindowId window, const std::wstring& title) override {
    Win* w = Find(window);
    if (!w) return;
    std::string utf8 = platform::ToUtf8(title);
    XChangeProperty(dpy_, w->xid, netWmName_, utf8String_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    XStoreName(dpy_, w->xid, utf8.c_str());
  }

  // _NET_WM_ICON: for each icon its width, height and ARGB pixels, one long each.
  void SetIcons(NativeWindowId window, const std::vector<const ImageData*>& icons) override {
    Win* w = Find(window);
    if (!w) return;
    if (icons.empty()) {
      XDeleteProperty(dpy_, w->xid, netWmIcon_);
      return;
    }
    std::vector<unsigned long> data;
    for (const ImageData* icon : icons) {
      data.push_back(static_cast<unsigned long>(icon->width));
      data.push_back(static_cast<unsigned long>(icon->height));
      data.insert(data.end(), icon->pixels.begin(), icon->pixels.end());
    }
    XChangeProperty(dpy_, w->xid, netWmIcon_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    XFlush(dpy_);
  }

  void Present(NativeWindowId window, const ImageView& image, const RECT& rect) override {
    Win* w = Find(window);
    if (!w || !image.pixels) return;
    RECT r{std::max<LONG>(0, rect.left), std::max<LONG>(0, rect.top), std::min<LONG>(image.width, rect.right),
           std::min<LONG>(image.height, rect.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return;
    Visual* visual = DefaultVisual(dpy_, screen_);
    XImage* x = XCreateImage(dpy_, visual, DefaultDepth(dpy_, screen_), ZPixmap, 0,
                             reinterpret_cast<char*>(const_cast<std::uint32_t*>(image.pixels)), image.width,
                             image.height, 32, image.strideBytes);
    if (!x) return;
    XPutImage(dpy_, w->xid, w->gc, x, r.left, r.top, r.left, r.top, r.right - r.left, r.bottom - r.top);
    x->data = nullptr;  // the pixels belong to the backing image
    XDestroyImage(x);
    XFlush(dpy_);
  }

  void WaitForEvents(int timeoutMs) override {
    if (!pending_.empty() || XPending(dpy_) > 0) return;
    pollfd fds[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
    poll(fds, wake_[0] >= 0 ? 2 : 1, timeoutMs);
    char drain[64];
    if (wake_[0] >= 0) {
      while (read(wake_[0], drain, sizeof(drain)) > 0) {
      }
    }
  }

  bool NextEvent(InputEvent* event) override {
    for (;;) {
      while (pending_.empty() && XPending(dpy_) > 0) {
        XEvent e;
        XNextEvent(dpy_, &e);
        // The input method takes what it composes (a Chinese syllable's keys, say).
        if (XFilterEvent(&e, 0)) continue;
        Translate(e);
      }
      if (pending_.empty()) return false;
      Pending next = pending_.front();
      pending_.pop_front();
      *event = next.event;
      return true;
    }
  }

  void Wake() override {
    if (wake_[1] >= 0) {
      char one = 1;
      ssize_t ignored = write(wake_[1], &one, 1);
      (void)ignored;
    }
  }

  int Dpi() override { return dpi_; }

 private:
  // The desktop's font DPI when it sets one, else from the screen's physical size.
  int ReadDpi() {
    if (const char* resources = XResourceManagerString(dpy_)) {
      if (const char* at = std::strstr(resources, "Xft.dpi:")) {
        double dpi = std::atof(at + 8);
        if (dpi > 0) return static_cast<int>(std::lround(dpi));
      }
    }
    int mm = DisplayWidthMM(dpy_, screen_);
    if (mm <= 0) return 96;
    return static_cast<int>(std::lround(DisplayWidth(dpy_, screen_) * 25.4 / mm));
  }

 public:
  RECT ScreenRect() override { return RECT{0, 0, DisplayWidth(dpy_, screen_), DisplayHeight(dpy_, screen_)}; }

  void SetPointerGrab(NativeWindowId window, bool grabbed) override {
    Win* w = Find(window);
    if (grabbed && w) {
      XGrabPointer(dpy_, w->xid, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                   GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
      grabbed_ = window;
    } else if (!grabbed && grabbed_ != 0) {
      XUngrabPointer(dpy_, CurrentTime);
      grabbed_ = 0;
    }
    XFlush(dpy_);
  }

 private:
  struct Win {
    ::Window xid = 0;
    GC gc = nullptr;
    XIC ic = nullptr;
    RECT rect{0, 0, 0, 0};
  };

  // The desktop's input method, opened in the user's character locale so that composed
  // text (Chinese from an input method) arrives; the program's own locale is restored.
  void OpenInputMethod() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = current ? current : "C";
    if (std::setlocale(LC_CTYPE, "") && XSupportsLocale()) {
      XSetLocaleModifiers("");
      im_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
  }

  Win* Find(NativeWindowId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }

  // The program's windows keep the size the layer gives them.
  void SetHints(const Win& w) {
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PMinSize | PMaxSize;
    hints.x = w.rect.left;
    hints.y = w.rect.top;
    hints.width = hints.min_width = hints.max_width = std::max<int>(1, w.rect.right - w.rect.left);
    hints.height = hints.min_height = hints.max_height = std::max<int>(1, w.rect.bottom - w.rect.top);
    XSetWMNormalHints(dpy_, w.xid, &hints);
  }

  struct Pending {
    InputEvent event;
    DWORD time;
  };

  void Push(InputEvent::Type type, ::Window window, Time time, auto fill) {
    InputEvent ev;
    ev.type = type;
    ev.window = window;
    fill(ev);
    pending_.push_back(Pending{ev, static_cast<DWORD>(time)});
  }

  void Translate(const XEvent& e) {
    switch (e.type) {
      case MotionNotify:
        Push(InputEvent::Type::MouseMove, e.xmotion.window, e.xmotion.time, [&](InputEvent& ev) {
          ev.screen = POINT{e.xmotion.x_root, e.xmotion.y_root};
          ev.keyState = KeyState(e.xmotion.state);
        });
        break;
      case LeaveNotify:
        // Leaves caused by a grab starting or ending are not the pointer moving away.
        if (e.xcrossing.mode == NotifyNormal)
          Push(InputEvent::Type::PointerLeft, e.xcrossing.window, e.xcrossing.time, [&](InputEvent& ev) {
            ev.screen = POINT{e.xcrossing.x_root, e.xcrossing.y_root};
          });
        break;
      case ButtonPress:
      case ButtonRelease: {
        const XButtonEvent& b = e.xbutton;
        if (b.button == Button4 || b.button == Button5) {
          // One notch a press; the release carries nothing.
          if (e.type == ButtonPress) {
            Push(InputEvent::Type::Wheel, b.window, b.time, [&](InputEvent& ev) {
              ev.screen = POINT{b.x_root, b.y_root};
              ev.wheelDelta = b.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
              ev.keyState = KeyState(b.state);
            });
          }
          break;
        }
        if (b.button < Button1 || b.button > Button3) break;
        Push(e.type == ButtonPress ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp, b.window,
             b.time, [&](InputEvent& ev) {
               ev.screen = POINT{b.x_root, b.y_root};
               ev.button = static_cast<int>(b.button);
               ev.keyState = KeyState(b.state);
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
        if (down && w && w->ic) {
          char buffer[64];
          Status status = 0;
          int n = Xutf8LookupString(w->ic, &k, buffer, sizeof(buffer), &typed, &status);
          if (status == XLookupChars || status == XLookupBoth)
            text = platform::FromUtf8(std::string_view(buffer, n));
          hasKey = status == XLookupKeySym || status == XLookupBoth;
        } else {
          char buffer[16];
          XLookupString(&k, buffer, sizeof(buffer), &typed, nullptr);
        }
        if (down && !hasKey) {
          // Text from the input method alone: characters without a key.
          for (wchar_t c : text)
            Push(InputEvent::Type::Char, k.window, k.time, [&](InputEvent& ev) { ev.ch = c; });
          break;
        }
        const bool repeat = down && held_.count(k.keycode) != 0;
        if (down) {
          held_.insert(k.keycode);
        } else {
          held_.erase(k.keycode);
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
        Push(down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, k.window, k.time,
             [&](InputEvent& ev) {
               ev.vk = VirtualKeyOf(plain);
               ev.scanCode = k.keycode;
               ev.repeat = repeat;
               ev.ch = ch;
               ev.keyState = KeyState(k.state);
             });
        break;
      }
      case ClientMessage:
        if (e.xclient.message_type == protocols_ && static_cast<Atom>(e.xclient.data.l[0]) == deleteWindow_) {
          Push(InputEvent::Type::Close, e.xclient.window, CurrentTime, [](InputEvent&) {});
        }
        break;
      case kXExpose:
        if (e.xexpose.count == 0)
          Push(InputEvent::Type::Expose, e.xexpose.window, CurrentTime, [](InputEvent&) {});
        break;
      case FocusIn:
        if (Win* w = Find(e.xfocus.window); w && w->ic) XSetICFocus(w->ic);
        Push(InputEvent::Type::Activate, e.xfocus.window, CurrentTime, [](InputEvent&) {});
        break;
      case FocusOut:
        if (Win* w = Find(e.xfocus.window); w && w->ic) XUnsetICFocus(w->ic);
        break;
      default:
        break;
    }
  }

  ::Display* dpy_;
  int screen_;
  Atom deleteWindow_, protocols_, motifHints_, netWmName_, utf8String_, netWmIcon_;
  int wake_[2];
  std::map<NativeWindowId, Win> windows_;
  std::deque<Pending> pending_;
  std::set<unsigned int> held_;
  NativeWindowId grabbed_ = 0;
  int dpi_ = 96;
  XIM im_ = nullptr;
};

}  // namespace

std::unique_ptr<DisplayBackend> OpenX11Display(const char* name) {
  ::Display* dpy = XOpenDisplay(name);
  if (!dpy) return nullptr;
  return std::make_unique<X11Display>(dpy);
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
