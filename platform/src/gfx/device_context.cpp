// Device contexts: creation, selection of objects, the drawing state and pixel access.
#include "device_context.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "handle_table.h"
#include "platform/display.h"
#include "platform/surface_dc.h"

namespace platform {
namespace {

// Keeps the live device contexts in a handle table and implements the GDI calls that create them,
// select objects into them and change their state. Calls that use a context's state find it
// through AsDC and report failure when the handle names none. Enter completes a new context and
// Leave gives up what it refers to. Drawing code reaches the pixels through PixelAccess or
// CreateCairo, which both run PrepareToDraw first, so that held fills land before anything newer.
// The contexts with held fills stand in one list shared by all threads, behind a lock and an
// atomic flag.
constexpr std::uint8_t kContextHandleTag = 0xDC;

HandleTable<DeviceContext>& LiveContexts() {
  // Never destroyed: threads may still draw while the program ends.
  static auto* live = new HandleTable<DeviceContext>(kContextHandleTag);
  return *live;
}
// Guards the list in Holding(), not the HeldFills of the contexts in it, which are changed without
// this lock.
std::mutex& HoldingLock() {
  static std::mutex lock;
  return lock;
}
// The contexts that hold fills (HDC__::HeldFills): at most the one of a paint in its erase.
std::vector<DeviceContext*>& Holding() {
  static std::vector<DeviceContext*> holding;
  return holding;
}
// Whether Holding() has any: most drawing happens with none, and asks without the lock.
std::atomic<bool> AnyHolding{false};

// Writes straight into the image memory, so cairo has to be flushed before and told of the change
// after. Nothing is checked against the surface's size: r must already be clipped, as the parts
// stored by HoldFill are.
void Fill(cairo_surface_t* surface, const RECT& r, COLORREF colour) {
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::uint32_t px = OpaquePixel(colour);
  for (int y = r.top; y < r.bottom; ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(data + y * stride);
    FillPixels(line + r.left, r.right - r.left, px);
  }
  cairo_surface_mark_dirty(surface);
}

// Draws and forgets what dc holds.
void DrawFillsOf(DeviceContext& dc) {
  // Oldest first, so that where two fills overlap the later colour stays on top.
  for (const auto& [r, colour] : dc.HeldFills) Fill(dc.Surface, r, colour);
  dc.HeldFills.clear();
}

// Keeps the rule that Clip lies inside the surface, which the unchecked pixel loops depend on. On
// a 100 by 50 surface {-10, -10, 20, 60} becomes {0, 0, 20, 50}, and a rectangle wholly outside is
// left out.
std::vector<RECT> CutToSurface(cairo_surface_t* surface, const std::vector<RECT>& clip) {
  RECT whole{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  std::vector<RECT> out;
  for (const RECT& r : clip) {
    RECT part;
    if (Intersect(r, whole, &part)) out.push_back(part);
  }
  return out;
}

// What a context lets go of when it goes.
void Leave(DeviceContext* dc) {
  // What the context still holds belongs to the picture.
  DrawHeldFills(dc->Surface);
  // Has to come before Release, which may delete the bitmap. The comparison leaves the mark alone
  // when it names another context.
  if (dc->Bitmap && dc->Bitmap->SelectedInto == dc) dc->Bitmap->SelectedInto = nullptr;
  Release(dc->Bitmap);
  Release(dc->Brush);
  Release(dc->Pen);
  Release(dc->Font);
  if (dc->Surface) cairo_surface_destroy(dc->Surface);
  // DrawHeldFills above has also taken dc out of Holding(), so the list keeps no pointer to the
  // deleted context.
  delete dc;
}

// Gives a new context the stock objects and its handle; nullptr (the context gone) when the
// table of handles is full.
HDC Enter(DeviceContext* dc) {
  // The objects are set before the context enters the table, so Leave finds all of them in place
  // if Add fails.
  dc->Brush = AsBrush(GetStockObject(WHITE_BRUSH));
  dc->Pen = AsPen(GetStockObject(BLACK_PEN));
  dc->Font = AsFont(GetStockObject(DEFAULT_GUI_FONT));
  const std::uintptr_t handle = LiveContexts().Add(dc);
  if (handle == 0) {
    Leave(dc);
    return nullptr;
  }
  dc->Handle = reinterpret_cast<HDC>(handle);
  return dc->Handle;
}

// Changes no reference count of the bitmap: the caller retains the new one before the call and
// releases the old one after it. Only the surface reference is exchanged here. Origin and clip
// start afresh to cover the whole new bitmap.
void UseBitmap(DeviceContext* dc, BitmapObject* bitmap) {
  if (dc->Surface) cairo_surface_destroy(dc->Surface);
  dc->Bitmap = bitmap;
  dc->Surface = cairo_surface_reference(bitmap->Surface());
  dc->Origin = POINT{0, 0};
  dc->Clip = {RECT{0, 0, bitmap->Width(), bitmap->Height()}};
  // The stock bitmap sits in any number of contexts, of any thread.
  if (!bitmap->Stock) bitmap->SelectedInto = dc;
}

}  // namespace

DeviceContext* AsDC(HDC hdc) {
  return LiveContexts().Find(reinterpret_cast<std::uintptr_t>(hdc));
}

HDC MakeSurfaceDC(cairo_surface_t* surface, POINT origin, const std::vector<RECT>& clip) {
  auto* dc = new DeviceContext;
  dc->Surface = cairo_surface_reference(surface);
  dc->Origin = origin;
  dc->Clip = CutToSurface(surface, clip);
  return Enter(dc);
}

HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const std::vector<RECT>& clip) {
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  cairo_format_t f = cairo_image_surface_get_format(surface);
  // Both formats use 32 bits a pixel, which the std::uint32_t access to rows requires.
  if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24) return nullptr;
  return MakeSurfaceDC(surface, origin, clip);
}

void DrawHeldFills(cairo_surface_t* surface) {
  if (!AnyHolding.load(std::memory_order_acquire)) return;
  std::vector<DeviceContext*> held;
  {
    std::lock_guard<std::mutex> hold(HoldingLock());
    auto& holding = Holding();
    // Moves the contexts of this surface to the end, with the order inside both groups kept. If A
    // and C draw on the surface and B does not, the list A, B, C becomes B, A, C, and then A and C
    // are taken off.
    auto mine = std::stable_partition(holding.begin(), holding.end(),
                                      [surface](const DeviceContext* dc) { return dc->Surface != surface; });
    held.assign(mine, holding.end());
    holding.erase(mine, holding.end());
    AnyHolding.store(!holding.empty(), std::memory_order_release);
  }
  // A context can occur twice here: DropCoveredFills may empty its fills without taking it off the
  // list, and the next HoldFill then adds it again. The second DrawFillsOf finds nothing left to
  // draw.
  for (DeviceContext* dc : held) DrawFillsOf(*dc);
}

// Stores the clipped parts in surface pixels, so a later change of origin or clip does not move
// them.
void HoldFill(DeviceContext& dc, const RECT& r, COLORREF colour) {
  const bool first = dc.HeldFills.empty();
  ForEachClipped(dc, r, [&](const RECT& part) { dc.HeldFills.emplace_back(part, colour); });
  // Only the step from no fills to some enters the context in the list. A rectangle wholly outside
  // the clip adds no part and so does not register it.
  if (!first || dc.HeldFills.empty()) return;
  std::lock_guard<std::mutex> hold(HoldingLock());
  Holding().push_back(&dc);
  AnyHolding.store(true, std::memory_order_release);
}

// A fill that is only partly covered stays whole. With surfaceRect {0, 0, 100, 100}, the fill {10,
// 10, 50, 50} is dropped, while {90, 90, 110, 110} remains held until the next DrawHeldFills for
// its surface.
void DropCoveredFills(DeviceContext& dc, const RECT& surfaceRect) {
  auto& fills = dc.HeldFills;
  fills.erase(std::remove_if(fills.begin(), fills.end(),
                             [&](const std::pair<RECT, COLORREF>& fill) {
                               const RECT& r = fill.first;
                               return r.left >= surfaceRect.left && r.top >= surfaceRect.top &&
                                      r.right <= surfaceRect.right && r.bottom <= surfaceRect.bottom;
                             }),
              fills.end());
}

void PrepareToDraw(DeviceContext& dc) {
  DrawHeldFills(dc.Surface);
  BitmapObject* bitmap = dc.Bitmap;
  if (!bitmap || !bitmap->Shared()) return;
  bitmap->TakeOwnCopy();
  // The bitmap now has a surface of its own, so the context must move its reference there;
  // otherwise it would go on drawing into the shared picture.
  cairo_surface_destroy(dc.Surface);
  dc.Surface = cairo_surface_reference(bitmap->Surface());
}

// The comma expression makes PrepareToDraw run before dc.Surface is read, because that call may
// replace the surface. No reference is taken, so the context must keep this surface for as long as
// the object lives.
PixelAccess::PixelAccess(DeviceContext& dc) : Surface((PrepareToDraw(dc), dc.Surface)) {
  cairo_surface_flush(Surface);
  Data = cairo_image_surface_get_data(Surface);
  Stride = cairo_image_surface_get_stride(Surface);
}

PixelAccess::~PixelAccess() {
  cairo_surface_mark_dirty(Surface);
}

void PixelAccess::Fill(const RECT& r, COLORREF colour) const {
  const std::uint32_t px = OpaquePixel(colour);
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t* line = Row(y);
    FillPixels(line + r.left, r.right - r.left, px);
  }
}

COLORREF PixelColour(std::uint32_t pixel, cairo_format_t format) {
  unsigned a = pixel >> 24, r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  // Cairo stores ARGB32 colours multiplied by alpha, and this undoes it with rounding: a = 128 and
  // r = 64 give (64 * 255 + 64) / 128 = 128. Alpha 255 needs no change, and alpha 0 would divide
  // by zero.
  if (format == CAIRO_FORMAT_ARGB32 && a != 0xFF && a != 0) {
    r = (r * 255 + a / 2) / a;
    g = (g * 255 + a / 2) / a;
    b = (b * 255 + a / 2) / a;
  }
  return RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
}

RECT ClipBounds(const DeviceContext& dc) {
  RECT box{0, 0, 0, 0};
  bool any = false;
  for (const RECT& c : dc.Clip) {
    if (!any) {
      box = c;
      any = true;
    } else {
      box = RECT{std::min(box.left, c.left), std::min(box.top, c.top), std::max(box.right, c.right),
                 std::max(box.bottom, c.bottom)};
    }
  }
  // Clip is in surface pixels, so the origin is subtracted. Clips {10, 10, 20, 20} and {30, 5, 40,
  // 15} with origin (10, 5) span {10, 5, 40, 20}, which becomes {0, 0, 30, 15}.
  return any ? Offset(box, -dc.Origin.x, -dc.Origin.y) : box;
}

bool InClip(const DeviceContext& dc, int x, int y) {
  for (const RECT& c : dc.Clip) {
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
  }
  return false;
}

// Leaves out PrepareToDraw on purpose of reading only: a shared picture needs no copy of its own
// for that.
std::uint32_t ReadPixel(const DeviceContext& dc, int x, int y) {
  DrawHeldFills(dc.Surface);
  cairo_surface_flush(dc.Surface);
  const unsigned char* data = cairo_image_surface_get_data(dc.Surface);
  return reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(dc.Surface))[x];
}

cairo_t* CreateCairo(DeviceContext& dc) {
  PrepareToDraw(dc);
  cairo_t* cr = cairo_create(dc.Surface);
  // The clip is set before the translation because its rectangles are in surface pixels; callers
  // then draw in logical coordinates. An empty Clip leaves an empty path, which clips everything
  // away. The caller destroys the returned cairo_t.
  for (const RECT& c : dc.Clip) cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
  cairo_clip(cr);
  cairo_translate(cr, dc.Origin.x, dc.Origin.y);
  return cr;
}

}  // namespace platform

using platform::AsDC;
using platform::DeviceContext;

// The argument is ignored, as each memory context starts on the default bitmap. Retain matches the
// Release in Leave.
HDC CreateCompatibleDC(HDC) {
  auto* dc = new DeviceContext;
  dc->Memory = true;
  platform::BitmapObject* bitmap = platform::DefaultBitmap();
  platform::Retain(bitmap);
  platform::UseBitmap(dc, bitmap);
  return platform::Enter(dc);
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = AsDC(hdc);
  // Only a call whose Remove succeeds goes on to free the context.
  if (!dc || !platform::LiveContexts().Remove(reinterpret_cast<std::uintptr_t>(hdc))) return FALSE;
  platform::Leave(dc);
  return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC, int w, int h) {
  // Cairo's image surfaces end at 32767 pixels a side.
  if (w <= 0 || h <= 0 || w > 32767 || h > 32767) return nullptr;
  auto* bitmap = new platform::BitmapObject(w, h);
  // Cairo reports a failed allocation through the status of the surface, not through a null
  // pointer.
  if (cairo_surface_status(bitmap->Surface()) != CAIRO_STATUS_SUCCESS) {
    delete bitmap;
    return nullptr;
  }
  return platform::Register(bitmap);
}

namespace {
// Retains the new object before releasing the old one, so selecting the object already in the slot
// cannot drop its last reference in between.
template <typename T>
HGDIOBJ Swap(T*& slot, T* next) {
  T* previous = slot;
  platform::Retain(next);
  slot = next;
  // The previous object may be deleted by Release, so hand back its handle only.
  HGDIOBJ handle = previous ? previous->Handle : nullptr;
  platform::Release(previous);
  return handle;
}

HGDIOBJ SelectBitmap(DeviceContext* dc, platform::BitmapObject* b) {
  if (!dc->Memory) return nullptr;
  // Needed before the next test, which would refuse a bitmap already selected here because its
  // SelectedInto is this very context.
  if (b == dc->Bitmap) return b->Handle;
  // The stock 1x1 bitmap may sit in many contexts; any other bitmap in one only.
  if (b->SelectedInto && b != platform::DefaultBitmap()) return nullptr;
  platform::BitmapObject* previous = dc->Bitmap;
  if (previous->SelectedInto == dc) previous->SelectedInto = nullptr;
  platform::Retain(b);
  platform::UseBitmap(dc, b);
  // The previous bitmap may be deleted by Release, so hand back its handle only.
  HGDIOBJ handle = previous->Handle;
  platform::Release(previous);
  return handle;
}
}  // namespace

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  DeviceContext* dc = AsDC(hdc);
  platform::GdiObject* object = platform::ObjectOf(handle);
  if (!dc || !object) return nullptr;
  switch (object->Kind) {
    case platform::GdiKind::kBitmap:
      return SelectBitmap(dc, static_cast<platform::BitmapObject*>(object));
    case platform::GdiKind::kBrush:
      return Swap(dc->Brush, static_cast<platform::BrushObject*>(object));
    case platform::GdiKind::kPen:
      return Swap(dc->Pen, static_cast<platform::PenObject*>(object));
    case platform::GdiKind::kFont:
      return Swap(dc->Font, static_cast<platform::FontObject*>(object));
    case platform::GdiKind::kNone:
      break;
  }
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, platform::GdiKind kind) {
  DeviceContext* dc = AsDC(hdc);
  if (!dc) return nullptr;
  platform::GdiObject* current = nullptr;
  switch (kind) {
    case platform::GdiKind::kBitmap:
      current = dc->Bitmap;
      break;
    case platform::GdiKind::kBrush:
      current = dc->Brush;
      break;
    case platform::GdiKind::kPen:
      current = dc->Pen;
      break;
    case platform::GdiKind::kFont:
      current = dc->Font;
      break;
    case platform::GdiKind::kNone:
      break;
  }
  return current ? current->Handle : nullptr;
}

namespace {
// The caller chooses the failure value to be one the field cannot hold: CLR_INVALID for colours,
// since 0 is black, and 0 for modes.
template <typename T>
T Exchange(HDC hdc, T DeviceContext::*field, T value, T failure) {
  DeviceContext* dc = AsDC(hdc);
  if (!dc) return failure;
  T previous = dc->*field;
  dc->*field = value;
  return previous;
}
template <typename T>
T Read(HDC hdc, T DeviceContext::*field, T failure) {
  DeviceContext* dc = AsDC(hdc);
  return dc ? dc->*field : failure;
}
}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF c) {
  // Dropping the top byte keeps CLR_INVALID from ever being stored as a colour: 0x02AABBCC is kept
  // as 0x00AABBCC.
  return Exchange(hdc, &DeviceContext::TextColour, c & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC hdc) {
  return Read(hdc, &DeviceContext::TextColour, CLR_INVALID);
}
COLORREF SetBkColor(HDC hdc, COLORREF c) {
  return Exchange(hdc, &DeviceContext::BkColour, c & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC hdc) {
  return Read(hdc, &DeviceContext::BkColour, CLR_INVALID);
}
int SetBkMode(HDC hdc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange(hdc, &DeviceContext::BkMode, mode, 0);
}
int GetBkMode(HDC hdc) {
  return Read(hdc, &DeviceContext::BkMode, 0);
}
int SetStretchBltMode(HDC hdc, int mode) {
  // The valid modes run without gaps from BLACKONWHITE (1) to HALFTONE (4); any other value leaves
  // the context unchanged.
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Exchange(hdc, &DeviceContext::StretchMode, mode, 0);
}
int GetStretchBltMode(HDC hdc) {
  return Read(hdc, &DeviceContext::StretchMode, 0);
}
int SetMapMode(HDC hdc, int mode) {
  // Only the text mapping (one logical unit = one pixel) is drawn.
  if (mode != MM_TEXT) return 0;
  return Exchange(hdc, &DeviceContext::MapMode, mode, 0);
}
int GetMapMode(HDC hdc) {
  return Read(hdc, &DeviceContext::MapMode, 0);
}

int GetDeviceCaps(HDC hdc, int index) {
  DeviceContext* dc = AsDC(hdc);
  if (!dc) return 0;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      // The display's DPI, unscaled (the program is DPI aware); a setting in headless runs.
      return platform::GetDpi();
    case HORZRES: {
      // Memory contexts measure their bitmap, window contexts the screen.
      if (dc->Memory) return cairo_image_surface_get_width(dc->Surface);
      RECT screen = platform::GetDisplay().ScreenRect();
      return screen.right - screen.left;
    }
    case VERTRES: {
      if (dc->Memory) return cairo_image_surface_get_height(dc->Surface);
      RECT screen = platform::GetDisplay().ScreenRect();
      return screen.bottom - screen.top;
    }
    case BITSPIXEL:
      // Matches the 32-bit pixels of the surface formats that CreateSurfaceDC accepts.
      return 32;
    default:
      return 0;
  }
}
