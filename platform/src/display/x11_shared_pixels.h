// Pixels handed to the X server through a segment of shared memory (MIT-SHM): the server reads
// them from the segment instead of from the connection, which saves the copy through the socket
// of every presented pixel. Only for a server on this machine that offers the extension.
#pragma once

#include <cstddef>

#include "platform/display.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

namespace platform {

class X11SharedPixels {
 public:
  // Attaches a segment to the server of `dpy`; Attached() stays false when the server is on
  // another machine, offers no MIT-SHM, or refuses the segment.
  explicit X11SharedPixels(::Display* dpy);
  ~X11SharedPixels();
  X11SharedPixels(const X11SharedPixels&) = delete;
  X11SharedPixels& operator=(const X11SharedPixels&) = delete;

  bool Attached() const { return Segment.shmaddr != nullptr; }

  // Draws `rect` (inside the image) of `image` at the same place of `drawable`, through the
  // segment; the request goes with the connection's next flush.
  void Put(Drawable drawable, GC gc, const ImageView& image, const RECT& rect);

 private:
  // True when the connection reaches the server through a local socket.
  bool ServerIsLocal() const;
  void Attach();

  ::Display* Dpy;
  XShmSegmentInfo Segment{};
  // Where the next pixels go in the segment: what lies before was handed to the server, and is
  // written again only once the server is known to be done with it.
  std::size_t Used = 0;
  // The request number of the last put from the segment.
  unsigned long LastPut = 0;
};

}  // namespace platform
