// Where a program's top-level X window really is on a test's X server, found by its name through
// whatever frames a window manager put around it.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

// The windows at or below `under` whose WM_NAME is `name`, in the order of the tree.
inline void XWindowsNamed(Display* probe, Window under, const std::string& name, std::vector<Window>& found) {
  char* own = nullptr;
  const bool named = XFetchName(probe, under, &own) && own != nullptr && name == own;
  if (own) XFree(own);
  if (named) found.push_back(under);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(probe, under, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) XWindowsNamed(probe, children[i], name, found);
  if (children) XFree(children);
}

// The first of them; 0 when there is none.
inline Window XWindowNamed(Display* probe, Window under, const std::string& name) {
  std::vector<Window> found;
  XWindowsNamed(probe, under, name, found);
  return found.empty() ? 0 : found.front();
}

// The window's corner on the screen, and whether the window is viewable (mapped, and so is every
// frame around it).
struct XPlace {
  bool Viewable = false;
  int Left = 0;
  int Top = 0;
};

inline XPlace XPlaceOf(Display* probe, Window window) {
  XPlace place;
  XWindowAttributes attributes{};
  if (window == 0 || !XGetWindowAttributes(probe, window, &attributes)) return place;
  place.Viewable = attributes.map_state == IsViewable;
  Window child = 0;
  XTranslateCoordinates(probe, window, DefaultRootWindow(probe), 0, 0, &place.Left, &place.Top, &child);
  return place;
}
