/*
 * Sends fake input to an X server and logs what the server then reports, so that the time between
 * the two can be measured. Open must succeed before any call that sends or reads. ReadUntil alone
 * takes events off the queue, stamps each with the time it was read and files it as a change, a
 * map or an unmap. The waits scan those lists from the caller's start time on, read some more and
 * scan again, until they have an answer or their limit passes.
 */
#include "screen_watch.h"

#include <poll.h>

#include <algorithm>

// Xlib last: its macros would clash with the layer's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

struct ScreenWatch::Connection {
  Display* Dpy = nullptr;
  Window Root = 0;
  int DamageEvent = 0;
  Damage RootDamage = 0;
  Window CoverWindow = 0;
};

ScreenWatch::ScreenWatch() : X(std::make_unique<Connection>()) {}

// A failed Open can leave a connection without a damage object, so each is tested by itself. The
// damage goes first because destroying it needs the open connection.
ScreenWatch::~ScreenWatch() {
  if (!X->Dpy) return;
  if (X->RootDamage) XDamageDestroy(X->Dpy, X->RootDamage);
  XCloseDisplay(X->Dpy);
}

bool ScreenWatch::Open(const std::string& display, std::string& error) {
  X->Dpy = XOpenDisplay(display.c_str());
  if (!X->Dpy) {
    error = "cannot connect to " + display;
    return false;
  }
  int event, errorBase, major, minor;
  if (!XTestQueryExtension(X->Dpy, &event, &errorBase, &major, &minor)) {
    error = "the X server has no XTest";
    return false;
  }
  if (!XDamageQueryExtension(X->Dpy, &X->DamageEvent, &errorBase)) {
    error = "the X server has no DAMAGE";
    return false;
  }
  X->Root = DefaultRootWindow(X->Dpy);
  // Every window's drawing reaches the root's damage, in screen coordinates; the root's
  // substructure tells when the program maps a window of its own.
  X->RootDamage = XDamageCreate(X->Dpy, X->Root, XDamageReportRawRectangles);
  XSelectInput(X->Dpy, X->Root, SubstructureNotifyMask);
  // Waits until the server has handled both requests, so drawing after Open returns is reported.
  XSync(X->Dpy, False);
  return true;
}

// CurrentTime is 0 and stands here as the delay in milliseconds, so the server acts at once.
// Without the flush the request could stay in Xlib's buffer past the returned time.
ScreenWatch::Clock::time_point ScreenWatch::MoveTo(POINT screen) {
  XTestFakeMotionEvent(X->Dpy, 0, screen.x, screen.y, CurrentTime);
  XFlush(X->Dpy);
  return Clock::now();
}

ScreenWatch::Clock::time_point ScreenWatch::Button(bool down) {
  XTestFakeButtonEvent(X->Dpy, 1, down ? True : False, CurrentTime);
  XFlush(X->Dpy);
  return Clock::now();
}

ScreenWatch::Clock::time_point ScreenWatch::Key(const char* keysymName) {
  const KeyCode code = XKeysymToKeycode(X->Dpy, XStringToKeysym(keysymName));
  XTestFakeKeyEvent(X->Dpy, code, True, CurrentTime);
  XTestFakeKeyEvent(X->Dpy, code, False, CurrentTime);
  XFlush(X->Dpy);
  return Clock::now();
}

void ScreenWatch::Cover(const RECT& area) {
  XSetWindowAttributes attributes{};
  // Keeps a window manager from moving or framing the window, so it lies exactly over the area.
  attributes.override_redirect = True;
  // With no background the server paints nothing when the window is mapped, so the old pixels stay
  // visible.
  attributes.background_pixmap = None;
  X->CoverWindow = XCreateWindow(X->Dpy, X->Root, area.left, area.top, area.right - area.left,
                                 area.bottom - area.top, 0, CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixmap, &attributes);
  XMapRaised(X->Dpy, X->CoverWindow);
  XSync(X->Dpy, False);
}

ScreenWatch::Clock::time_point ScreenWatch::Uncover() {
  XDestroyWindow(X->Dpy, X->CoverWindow);
  X->CoverWindow = 0;
  XFlush(X->Dpy);
  return Clock::now();
}

void ScreenWatch::ReadUntil(Clock::time_point until) {
  // No wait looks back more than a few seconds.
  if (Changes.size() > 100000) {
    const Clock::time_point old = Clock::now() - std::chrono::minutes(1);
    // Entries are in time order, so everything before the first recent one goes; if none is
    // recent, the list is emptied.
    Changes.erase(Changes.begin(),
                  std::find_if(Changes.begin(), Changes.end(), [&](const Change& c) { return c.At >= old; }));
  }
  for (;;) {
    // poll sees only the socket, while Xlib may already hold events in its own queue, so the queue
    // is emptied before each poll.
    while (XPending(X->Dpy) > 0) {
      XEvent e;
      XNextEvent(X->Dpy, &e);
      const Clock::time_point at = Clock::now();
      if (e.type == X->DamageEvent + XDamageNotify) {
        const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
        Changes.push_back(
            Change{RECT{d.area.x, d.area.y, d.area.x + d.area.width, d.area.y + d.area.height}, at});
      } else if (e.type == CreateNotify) {
        const XCreateWindowEvent& c = e.xcreatewindow;
        Places[c.window] = RECT{c.x, c.y, c.x + c.width, c.y + c.height};
      } else if (e.type == ConfigureNotify) {
        const XConfigureEvent& c = e.xconfigure;
        Places[c.window] = RECT{c.x, c.y, c.x + c.width, c.y + c.height};
      } else if (e.type == DestroyNotify) {
        Places.erase(e.xdestroywindow.window);
      } else if (e.type == MapNotify && e.xmap.window != X->CoverWindow) {
        // The places come with the events, so no request can meet a window gone meanwhile.
        if (auto place = Places.find(e.xmap.window); place != Places.end())
          Mapped.push_back(Change{place->second, at});
      } else if (e.type == UnmapNotify && e.xunmap.window != X->CoverWindow) {
        Unmapped.push_back(at);
      }
    }
    // Whole milliseconds, rounded down: with 0.6 ms to go this gives 0, so the call can end just
    // before `until`.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return;
    pollfd fd{ConnectionNumber(X->Dpy), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
}

// Adds up the changes in order of time until their union holds the whole area. For an area 100
// wide, a change over columns 0 to 60 is not enough; a later one over 60 to 100 completes it, and
// its time is the answer.
std::optional<ScreenWatch::Clock::time_point> ScreenWatch::WaitCovered(const RECT& area,
                                                                       Clock::time_point since,
                                                                       Clock::duration limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  const int width = area.right - area.left, height = area.bottom - area.top;
  for (;;) {
    Region covered = XCreateRegion();
    std::optional<Clock::time_point> done;
    for (const Change& c : Changes) {
      if (c.At < since) continue;
      XRectangle r{static_cast<short>(c.Area.left), static_cast<short>(c.Area.top),
                   static_cast<unsigned short>(c.Area.right - c.Area.left),
                   static_cast<unsigned short>(c.Area.bottom - c.Area.top)};
      XUnionRectWithRegion(&r, covered, covered);
      if (XRectInRegion(covered, area.left, area.top, width, height) == RectangleIn) {
        done = c.At;
        break;
      }
    }
    XDestroyRegion(covered);
    // Tested after the scan, so what the last slice read still counts.
    if (done || Clock::now() >= deadline) return done;
    ReadUntil(std::min(deadline, Clock::now() + std::chrono::milliseconds(20)));
  }
}

// The slice length can delay the return but not alter the time returned, which was stamped when
// the event was read.
std::optional<ScreenWatch::Clock::time_point> ScreenWatch::WaitChange(Clock::time_point since,
                                                                      Clock::duration limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    for (const Change& c : Changes)
      if (c.At >= since && !Ignored(c.Area)) return c.At;
    if (Clock::now() >= deadline) return std::nullopt;
    ReadUntil(std::min(deadline, Clock::now() + std::chrono::milliseconds(5)));
  }
}

// The calm runs from the last change that counts, or from `since`. With `quiet` at 50 ms and a
// change at 30 ms it reads on to 80 ms; another change at 60 ms moves that to 110 ms. The result
// is also empty when the limit passes first.
std::optional<ScreenWatch::Clock::time_point> ScreenWatch::WaitQuiet(Clock::time_point since,
                                                                     Clock::duration quiet,
                                                                     Clock::duration limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    std::optional<Clock::time_point> last;
    for (const Change& c : Changes)
      if (c.At >= since && !Ignored(c.Area)) last = c.At;
    const Clock::time_point calmSince = last ? *last : since;
    const Clock::time_point now = Clock::now();
    if (now - calmSince >= quiet) return last;
    if (now >= deadline) return std::nullopt;
    ReadUntil(std::min(deadline, calmSince + quiet));
  }
}

std::optional<RECT> ScreenWatch::WaitMapped(Clock::time_point since, Clock::duration limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    for (const Change& m : Mapped)
      if (m.At >= since) return m.Area;
    if (Clock::now() >= deadline) return std::nullopt;
    ReadUntil(std::min(deadline, Clock::now() + std::chrono::milliseconds(5)));
  }
}

bool ScreenWatch::WaitUnmapped(Clock::time_point since, Clock::duration limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    if (std::any_of(Unmapped.begin(), Unmapped.end(), [&](Clock::time_point at) { return at >= since; }))
      return true;
    if (Clock::now() >= deadline) return false;
    ReadUntil(std::min(deadline, Clock::now() + std::chrono::milliseconds(5)));
  }
}

// Blocks for the whole span; earlier changes stay in the list and are left out by their time.
std::vector<ScreenWatch::Change> ScreenWatch::Record(Clock::duration span) {
  const Clock::time_point from = Clock::now();
  ReadUntil(from + span);
  std::vector<Change> seen;
  for (const Change& c : Changes)
    if (c.At >= from) seen.push_back(c);
  return seen;
}

void ScreenWatch::Ignore(std::vector<RECT> areas) {
  IgnoredAreas = std::move(areas);
}

// Only a change wholly inside one area is ignored. With an area from 0,0 to 100,20, a change
// inside it that ends at row 20 is ignored, and one that ends at row 21 counts.
bool ScreenWatch::Ignored(const RECT& area) const {
  return std::any_of(IgnoredAreas.begin(), IgnoredAreas.end(), [&](const RECT& i) {
    return area.left >= i.left && area.top >= i.top && area.right <= i.right && area.bottom <= i.bottom;
  });
}
