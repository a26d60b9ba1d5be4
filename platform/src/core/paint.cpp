// Update regions, backing images and paint targets.
#include "core_internal.h"

#include "platform/display.h"
#include "platform/window_images.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::detail {

// ---------------------------------------------------------------------------------------
// Region

void Region::Subtract(const RECT& cut) {
  if (IsRectEmpty(&cut)) return;
  std::vector<RECT> out;
  out.reserve(RectList.size() + 4);
  for (const RECT& r : RectList) {
    RECT i;
    if (!IntersectRect(&i, &r, &cut)) {
      out.push_back(r);
      continue;
    }
    if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
  }
  RectList.swap(out);
}

// The region stays exactly the rectangles added, however many: a window paints just its update
// region, and only the children over that region paint again over it, so a region grown to more
// than was added would paint the parent over children that do not paint again.
void Region::Add(const RECT& r) {
  if (IsRectEmpty(&r)) return;
  // Most adds fall inside what is there (a child's area in its parent's): nothing to split.
  for (const RECT& piece : RectList)
    if (r.left >= piece.left && r.top >= piece.top && r.right <= piece.right && r.bottom <= piece.bottom)
      return;
  Subtract(r);
  RectList.push_back(r);
}

void Region::Intersect(const RECT& clip) {
  std::vector<RECT> out;
  for (const RECT& r : RectList) {
    RECT i;
    if (IntersectRect(&i, &r, &clip)) out.push_back(i);
  }
  RectList.swap(out);
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : RectList) OffsetRect(&r, dx, dy);
}

RECT Region::Bounds() const {
  RECT b{0, 0, 0, 0};
  for (const RECT& r : RectList) UnionRect(&b, &b, &r);
  return b;
}

namespace {

std::atomic<DefaultProcHook> DefaultHook{nullptr};
std::atomic<WindowImages*> Images{nullptr};

// The client area of w in its top-level's window coordinates, clipped by its ancestors'
// client areas; *origin: where w's client (0, 0) lies in those coordinates.
RECT ClientInTop(const Window* w, POINT* origin) {
  RECT c = ClientRectInWindow(w);
  POINT o{c.left, c.top};
  RECT r{c.left, c.top, c.right, c.bottom};
  const Window* x = w;
  while (x->Parent) {
    const Window* p = x->Parent;
    RECT pc = ClientRectInWindow(p);
    // x's window rect is in p's client coordinates.
    o.x += x->Rect.left + pc.left;
    o.y += x->Rect.top + pc.top;
    OffsetRect(&r, x->Rect.left + pc.left, x->Rect.top + pc.top);
    IntersectRect(&r, &r, &pc);
    x = p;
  }
  if (origin) *origin = o;
  return r;
}

// The rectangle of window w (non-client included) in its top-level's coordinates.
RECT WindowInTop(const Window* w) {
  if (!w->Parent) return RECT{0, 0, w->Rect.right - w->Rect.left, w->Rect.bottom - w->Rect.top};
  POINT po;
  ClientInTop(w->Parent, &po);
  RECT r = w->Rect;
  OffsetRect(&r, po.x, po.y);
  return r;
}

// What w may draw into, in top-level coordinates: its visible client area, clipped by
// its ancestors. As on Windows, its visible children are cut out only when it has
// WS_CLIPCHILDREN (a parent without it paints under its children, which paint over it
// afterwards), and the siblings above it (and above each ancestor) only with
// WS_CLIPSIBLINGS.
Region VisibleClient(const Window* w, POINT* origin) {
  Region region;
  if (!IsVisibleChain(w) || TopLevelOf(const_cast<Window*>(w))->Minimized) return region;
  RECT r = ClientInTop(w, origin);
  region.Add(r);
  if (w->Style & WS_CLIPCHILDREN) {
    for (const Window* c : w->Children)
      if ((c->Style & WS_VISIBLE) && !c->Destroying) region.Subtract(WindowInTop(c));
  }
  for (const Window* a = w; a->Parent; a = a->Parent) {
    if (!(a->Style & WS_CLIPSIBLINGS)) continue;
    for (const Window* s : a->Parent->Children) {
      if (s == a) break;
      if ((s->Style & WS_VISIBLE) && !s->Destroying) region.Subtract(WindowInTop(s));
    }
  }
  return region;
}

// Adds the part of topCoords (top-level coordinates) over w's client area to w's update
// region, and goes on into w's children: into all of them with `allChildren`, else only
// when w does not clip them (WS_CLIPCHILDREN), since then w paints under them and they
// must paint again over it.
void InvalidateTree(Window* w, const RECT& topCoords, bool erase, bool allChildren) {
  if (!(w->Style & WS_VISIBLE) || w->Destroying) return;
  POINT o;
  RECT c = ClientInTop(w, &o);
  RECT i;
  if (!IntersectRect(&i, &c, &topCoords)) return;
  RECT part = i;
  OffsetRect(&part, -o.x, -o.y);
  w->Update.Add(part);
  NotePaintPending(w);
  if (erase) w->EraseNeeded = true;
  if (!allChildren && (w->Style & WS_CLIPCHILDREN)) return;
  for (Window* child : w->Children) InvalidateTree(child, i, erase, allChildren);
}

bool FillRegion(_cairo_surface* surface, const std::vector<RECT>& rects, COLORREF color) {
  WindowImages* images = Images.load();
  if (!surface || !images) return false;
  images->Fill(surface, rects, color);
  return true;
}

void MarkDirty(Window* w, const std::vector<RECT>& topRects) {
  Window* top = TopLevelOf(w);
  for (const RECT& r : topRects) top->Dirty.Add(r);
}

long long Area(const RECT& r) {
  return static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

// What a present sends of the changed rectangles: two go as one rectangle when the pixels their
// bounding box adds cost less than a rectangle of their own (a request to the screen), so that
// pieces of one change go together and changes far apart go alone.
std::vector<RECT> PresentPieces(std::vector<RECT> pieces) {
  constexpr long long kPixelsOfARequest = 4096;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (size_t j = i + 1; j < pieces.size(); ++j) {
        RECT both;
        UnionRect(&both, &pieces[i], &pieces[j]);
        if (Area(both) - Area(pieces[i]) - Area(pieces[j]) > kPixelsOfARequest) continue;
        pieces[i] = both;
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
    }
  }
  return pieces;
}

bool MakeTarget(Window* w, PaintTarget* target, const RECT* clientRect) {
  Window* top = TopLevelOf(w);
  POINT o;
  Region region = VisibleClient(w, &o);
  if (clientRect) {
    RECT r = *clientRect;
    OffsetRect(&r, o.x, o.y);
    region.Intersect(r);
  }
  target->Hwnd = w->Handle;
  target->Surface = ImageOf(top);
  target->Origin = o;
  target->Clip = region.Rects();
  RECT b = region.Bounds();
  OffsetRect(&b, -o.x, -o.y);
  target->Bounds = b;
  target->Erase = false;
  target->PaintPass = false;
  target->WindowArea = false;
  return target->Surface != nullptr;
}

}  // namespace

void InvalidateWindowArea(Window* w, bool erase) {
  Window* top = TopLevelOf(w);
  RECT r = WindowInTop(w);
  if (w->Parent) {
    POINT po;
    RECT pc = ClientInTop(w->Parent, &po);
    (void)po;
    IntersectRect(&r, &r, &pc);
  }
  InvalidateTree(top, r, erase, true);
}

namespace {

// The frame of a top-level window with a border or caption, on its image.
void FillFrame(Window* top, _cairo_surface* image) {
  RECT whole{0, 0, top->Rect.right - top->Rect.left, top->Rect.bottom - top->Rect.top};
  RECT client = ClientRectInWindow(top);
  Region frame;
  frame.Add(whole);
  frame.Subtract(client);
  if (frame.Empty()) return;
  // A plain frame: the layer draws no title text of its own (a backend with a window
  // system of its own decorates the window).
  FillRegion(image, frame.Rects(), RGB(160, 160, 160));
  if (client.top > whole.top + 1) {
    RECT caption{client.left, whole.top + (client.left - whole.left), client.right, client.top};
    FillRegion(image, std::vector<RECT>{caption}, RGB(255, 255, 255));
  }
}

}  // namespace

_cairo_surface* ImageOf(Window* top) {
  WindowImages* images = Images.load();
  if (!images) return nullptr;
  const int w = std::max<LONG>(1, top->Rect.right - top->Rect.left);
  const int h = std::max<LONG>(1, top->Rect.bottom - top->Rect.top);
  _cairo_surface* old = top->Surface;
  top->Surface = images->Resized(old, w, h);
  if (top->Surface == old) return old;
  ++top->ImagesMade;
  FillFrame(top, top->Surface);
  return top->Surface;
}

void DestroySurface(Window* top) {
  WindowImages* images = Images.load();
  if (top->Surface && images) images->Destroy(top->Surface);
  top->Surface = nullptr;
}

void FillNonClient(Window* top) {
  if (_cairo_surface* image = ImageOf(top)) FillFrame(top, image);
}

void NotePaintPending(Window* w) {
  while (w->Parent) w = w->Parent;
  if (w->Queue) w->Queue->PaintPending = true;
}

HWND FindWindowToPaint(ThreadQueue& q) {
  std::lock_guard lock(TreeLock());
  if (!q.PaintPending.exchange(false)) return nullptr;
  // Parents before children; among siblings the bottom one first, so that the top one
  // paints last.
  std::function<HWND(Window*)> find = [&](Window* w) -> HWND {
    if (!(w->Style & WS_VISIBLE) || w->Destroying) return nullptr;
    if (!w->Update.Empty()) return w->Handle;
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it)
      if (HWND h = find(*it)) return h;
    return nullptr;
  };
  for (HWND h : q.TopLevels) {
    Window* t = Lookup(h);
    if (!t || t->Minimized) continue;
    if (HWND found = find(t)) {
      // More may wait behind this one.
      q.PaintPending = true;
      return found;
    }
  }
  return nullptr;
}

void AfterPaintDispatch(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return;
  // A handler that never opened a paint pass would get WM_PAINT for ever.
  if (!w->PaintOpened) {
    w->Update.Clear();
    w->EraseNeeded = false;
  }
}

void PresentDirty(ThreadQueue& q) {
  std::vector<std::pair<NativeWindowId, RECT>> jobs;
  std::lock_guard lock(TreeLock());
  for (HWND h : q.TopLevels) {
    Window* t = Lookup(h);
    if (!t || t->Dirty.Empty()) continue;
    if (!(t->Style & WS_VISIBLE) || t->Minimized) {
      t->Dirty.Clear();
      continue;
    }
    if (_cairo_surface* image = ImageOf(t))
      GetDisplay().Present(t->Native, Images.load()->Pixels(image), PresentPieces(t->Dirty.Rects()));
    t->Dirty.Clear();
  }
}

bool DefaultErase(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !w->Paint || w->Background == kNoBackground) return false;
  FillRegion(w->Paint->Surface, w->Paint->Clip, w->Background);
  return true;
}

void DefaultPaint(HWND hwnd) {
  PaintTarget target;
  if (!BeginPaintTarget(hwnd, &target)) return;
  if (target.Erase) DefaultErase(hwnd);
  EndPaintTarget(target);
}

DefaultProcHook GetDefaultProcHook() {
  return DefaultHook.load();
}

}  // namespace platform::detail

namespace platform {

using namespace detail;

void SetDefaultProcHook(DefaultProcHook hook) {
  DefaultHook.store(hook);
}

void SetWindowImages(WindowImages* images) {
  Images.store(images);
}

bool BeginPaintTarget(HWND hwnd, PaintTarget* target) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !target) return false;
  MakeTarget(w, target, nullptr);
  Region update = w->Update;
  POINT o = target->Origin;
  update.Offset(o.x, o.y);
  Region clip;
  for (const RECT& r : target->Clip) {
    Region piece = update;
    piece.Intersect(r);
    for (const RECT& p : piece.Rects()) clip.Add(p);
  }
  target->Clip = clip.Rects();
  RECT b = clip.Bounds();
  OffsetRect(&b, -o.x, -o.y);
  target->Bounds = b;
  target->Erase = w->EraseNeeded;
  target->PaintPass = true;
  w->Update.Clear();
  w->EraseNeeded = false;
  w->PaintOpened = true;
  w->Paint = std::make_unique<PaintTarget>(*target);
  return IsVisibleChain(w);
}

void EndPaintTarget(const PaintTarget& target) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(target.Hwnd);
  if (!w) return;
  MarkDirty(w, target.Clip);
  w->Paint.reset();
}

bool GetClientTarget(HWND hwnd, const RECT* clientRect, PaintTarget* target) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !target) return false;
  return MakeTarget(w, target, clientRect);
}

bool GetWindowTarget(HWND hwnd, PaintTarget* target) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !target) return false;
  Window* top = TopLevelOf(w);
  RECT r = WindowInTop(w);
  Region region;
  if (IsVisibleChain(w)) region.Add(r);
  if (w->Parent) {
    POINT po;
    RECT pc = ClientInTop(w->Parent, &po);
    (void)po;
    region.Intersect(pc);
  }
  if (w->Style & WS_CLIPCHILDREN) {
    for (const Window* c : w->Children)
      if ((c->Style & WS_VISIBLE) && !c->Destroying) region.Subtract(WindowInTop(c));
  }
  target->Hwnd = hwnd;
  target->Surface = ImageOf(top);
  target->Origin = POINT{r.left, r.top};
  target->Clip = region.Rects();
  RECT b = region.Bounds();
  OffsetRect(&b, -r.left, -r.top);
  target->Bounds = b;
  target->Erase = false;
  target->PaintPass = false;
  target->WindowArea = true;
  return target->Surface != nullptr;
}

void ReleaseTarget(const PaintTarget& target) {
  std::lock_guard lock(TreeLock());
  if (Window* w = Lookup(target.Hwnd)) MarkDirty(w, target.Clip);
}

void FillTarget(const PaintTarget& target, COLORREF color) {
  FillRegion(target.Surface, target.Clip, color);
}

const PaintTarget* CurrentPaintTarget(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w ? w->Paint.get() : nullptr;
}

void FlushDisplay() {
  PresentDirty(CurrentQueue());
}

bool ReadWindowPixels(HWND hwnd, std::vector<std::uint32_t>* pixels, int* width, int* height) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !pixels) return false;
  _cairo_surface* image = ImageOf(TopLevelOf(w));
  if (!image) return false;
  const ImageView view = Images.load()->Pixels(image);
  RECT r = WindowInTop(w);
  RECT bounds{0, 0, view.Width, view.Height};
  IntersectRect(&r, &r, &bounds);
  int wdt = r.right - r.left, hgt = r.bottom - r.top;
  const auto* data = reinterpret_cast<const unsigned char*>(view.Pixels);
  pixels->assign(static_cast<size_t>(std::max(0, wdt) * std::max(0, hgt)), 0);
  for (int y = 0; y < hgt; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + (r.top + y) * view.StrideBytes) + r.left;
    std::copy(row, row + wdt, pixels->begin() + static_cast<size_t>(y) * wdt);
  }
  if (width) *width = wdt;
  if (height) *height = hgt;
  return true;
}

}  // namespace platform

using namespace platform::detail;

namespace {

enum class Children { kByStyle, kAll, kNone };

// Invalidates rect (client coordinates; nullptr: the whole client area) of the window,
// and of its children as `children` says: by default those under it unless it has
// WS_CLIPCHILDREN.
BOOL InvalidateClientArea(HWND hwnd, const RECT* rect, bool erase, Children children) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  if (!IsVisibleChain(w)) return TRUE;
  POINT o;
  RECT area = ClientInTop(w, &o);
  if (rect) {
    RECT r = *rect;
    OffsetRect(&r, o.x, o.y);
    IntersectRect(&area, &area, &r);
  }
  if (children == Children::kNone) {
    OffsetRect(&area, -o.x, -o.y);
    w->Update.Add(area);
    NotePaintPending(w);
    if (erase && !IsRectEmpty(&area)) w->EraseNeeded = true;
  } else {
    InvalidateTree(w, area, erase, children == Children::kAll);
  }
  if (!OnThreadOf(w)) WakeQueue(*w->Queue);
  return TRUE;
}

// Sends WM_PAINT to the window when its update region is not empty, then does the same
// for its children, bottom first, so that they paint over it.
void PaintTreeNow(HWND hwnd) {
  bool needs;
  std::vector<HWND> children;
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w || !IsVisibleChain(w)) return;
    needs = !w->Update.Empty();
    if (needs) {
      ++w->PaintCount;
      w->PaintOpened = false;
    }
  }
  if (needs) {
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    AfterPaintDispatch(hwnd);
  }
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return;
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it)
      if (!(*it)->Destroying) children.push_back((*it)->Handle);
  }
  for (HWND child : children) PaintTreeNow(child);
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return InvalidateClientArea(hwnd, rect, erase != FALSE, Children::kByStyle);
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  if (rect)
    w->Update.Subtract(*rect);
  else
    w->Update.Clear();
  if (w->Update.Empty()) w->EraseNeeded = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  RECT b = w->Update.Bounds();
  if (rect) *rect = b;
  return !w->Update.Empty();
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  PaintTreeNow(hwnd);
  platform::FlushDisplay();
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  if (!IsWindow(hwnd)) return FALSE;
  Children children = (flags & RDW_ALLCHILDREN)  ? Children::kAll
                      : (flags & RDW_NOCHILDREN) ? Children::kNone
                                                 : Children::kByStyle;
  if (flags & RDW_INVALIDATE) InvalidateClientArea(hwnd, rect, (flags & RDW_ERASE) != 0, children);
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return TRUE;
}
