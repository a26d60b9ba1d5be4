// Pixels handed to the X server through shared memory.
#include "x11_shared_pixels.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include <X11/Xutil.h>

namespace platform {
namespace {

// Large enough for a changed control or the curve view at the largest class in one go; a
// window's full repaint goes through it in a few rounds.
constexpr std::size_t kSegmentBytes = 4u << 20;
// A large rectangle goes in bands of about this size, each sent at once, so that the server
// draws one while the next is copied.
constexpr std::size_t kBandBytes = 256u << 10;

// Set by the error handler in place while the segment is attached.
std::atomic<bool> AttachRefused{false};

int NoteAttachError(::Display*, XErrorEvent*) {
  AttachRefused = true;
  return 0;
}

}  // namespace

X11SharedPixels::X11SharedPixels(::Display* dpy) : Dpy(dpy) {
  Segment.shmid = -1;
  if (ServerIsLocal() && XShmQueryExtension(Dpy)) Attach();
}

X11SharedPixels::~X11SharedPixels() {
  if (!Attached()) return;
  XShmDetach(Dpy, &Segment);
  XSync(Dpy, False);
  shmdt(Segment.shmaddr);
}

bool X11SharedPixels::ServerIsLocal() const {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (getsockname(ConnectionNumber(Dpy), reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  return address.ss_family == AF_UNIX;
}

void X11SharedPixels::Attach() {
  // The pixels are copied as the backing image holds them: 32 bits each.
  if (DefaultDepth(Dpy, DefaultScreen(Dpy)) != 24) return;
  int count = 0;
  bool fourBytes = false;
  if (XPixmapFormatValues* formats = XListPixmapFormats(Dpy, &count)) {
    for (int i = 0; i < count; ++i)
      if (formats[i].depth == 24) fourBytes = formats[i].bits_per_pixel == 32;
    XFree(formats);
  }
  if (!fourBytes) return;
  const int id = shmget(IPC_PRIVATE, kSegmentBytes, IPC_CREAT | 0600);
  if (id < 0) return;
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return;
  }
  Segment.shmid = id;
  Segment.shmaddr = static_cast<char*>(address);
  Segment.readOnly = True;
  // A server that cannot reach the segment answers the attach with an error, which the sync
  // brings back before the handler is put back.
  AttachRefused = false;
  auto* previous = XSetErrorHandler(NoteAttachError);
  const Status sent = XShmAttach(Dpy, &Segment);
  XSync(Dpy, False);
  XSetErrorHandler(previous);
  // Both sides hold the segment now (or the server never will): it goes when both let it go.
  shmctl(id, IPC_RMID, nullptr);
  if (!sent || AttachRefused) {
    shmdt(address);
    Segment.shmaddr = nullptr;
    Segment.shmid = -1;
  }
}

void X11SharedPixels::Put(Drawable drawable, GC gc, const ImageView& image, const RECT& rect) {
  const int width = rect.right - rect.left;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  const int bandRows = static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes));
  Visual* visual = DefaultVisual(Dpy, DefaultScreen(Dpy));
  for (int top = rect.top; top < rect.bottom; top += bandRows) {
    const int rows = std::min(bandRows, static_cast<int>(rect.bottom - top));
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(rows);
    if (Used + bytes > kSegmentBytes) {
      // The server has read all it was handed once it has processed the last put: an event or
      // reply since (the next input, as a rule) says so; else a round trip makes sure.
      if (LastKnownRequestProcessed(Dpy) < LastPut) XSync(Dpy, False);
      Used = 0;
    }
    char* band = Segment.shmaddr + Used;
    const auto* source = reinterpret_cast<const char*>(image.Pixels);
    for (int y = 0; y < rows; ++y)
      std::memcpy(band + rowBytes * static_cast<std::size_t>(y),
                  source + static_cast<std::size_t>(top + y) * static_cast<std::size_t>(image.StrideBytes) +
                      static_cast<std::size_t>(rect.left) * 4,
                  rowBytes);
    XImage* x = XShmCreateImage(Dpy, visual, 24, ZPixmap, band, &Segment, static_cast<unsigned>(width),
                                static_cast<unsigned>(rows));
    if (!x) return;
    LastPut = NextRequest(Dpy);
    XShmPutImage(Dpy, drawable, gc, x, 0, 0, rect.left, top, static_cast<unsigned>(width),
                 static_cast<unsigned>(rows), False);
    x->data = nullptr;  // the pixels belong to the segment
    XDestroyImage(x);
    XFlush(Dpy);
    Used += bytes;
  }
}

}  // namespace platform
