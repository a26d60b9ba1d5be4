// While one lives, an X error is ignored instead of ending the process (what Xlib's default
// handler does): a probe's request may name a window its client has just destroyed.
#pragma once

#include <X11/Xlib.h>

class XErrorsIgnored {
 public:
  XErrorsIgnored() : Previous(XSetErrorHandler(Ignore)) {}
  ~XErrorsIgnored() { XSetErrorHandler(Previous); }
  XErrorsIgnored(const XErrorsIgnored&) = delete;
  XErrorsIgnored& operator=(const XErrorsIgnored&) = delete;

 private:
  static int Ignore(Display*, XErrorEvent*) { return 0; }
  XErrorHandler Previous;
};
