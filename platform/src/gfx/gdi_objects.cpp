// The table of live GDI objects, stock objects, brushes, pens and the handle owners.
#include "gdi_objects.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "font_face.h"
#include "live_handles.h"

namespace platform {
namespace {

LiveHandles<GdiObject>& LiveObjects() {
  static LiveHandles<GdiObject> live;
  return live;
}

template <typename T>
T* MakeStock(T* object) {
  object->State.Stock = true;
  return Register(object);
}

}  // namespace

void FreeHandleMemory(void* object) noexcept {
  constexpr std::size_t kKept = 64;
  static std::mutex lock;
  static std::array<void*, kKept> kept{};
  static std::size_t next = 0;
  void* oldest;
  {
    std::lock_guard<std::mutex> hold(lock);
    oldest = kept[next];
    kept[next] = object;
    next = (next + 1) % kKept;
  }
  ::operator delete(oldest);
}

void RegisterObject(GdiObject* object) {
  LiveObjects().Add(object);
}

bool IsLive(const GdiObject* object) {
  return LiveObjects().Contains(object);
}

static void Unregister(const GdiObject* object) {
  LiveObjects().Remove(object);
}

namespace {
// The object behind a live handle of kind K: each kind of handle has one class of object.
template <typename T, GdiKind K>
T* As(HGDIOBJ object) {
  return IsLive(object) && object->Kind == K ? static_cast<T*>(object) : nullptr;
}
}  // namespace

BitmapObject* AsBitmap(HGDIOBJ object) {
  return As<BitmapObject, GdiKind::kBitmap>(object);
}
BrushObject* AsBrush(HGDIOBJ object) {
  return As<BrushObject, GdiKind::kBrush>(object);
}
PenObject* AsPen(HGDIOBJ object) {
  return As<PenObject, GdiKind::kPen>(object);
}
FontObject* AsFont(HGDIOBJ object) {
  return As<FontObject, GdiKind::kFont>(object);
}

// Selected objects stay in the table (a pending delete only hides them from new
// selections), so Retain and Release find them by their kind directly.
static ObjectState* HeldState(HGDIOBJ object) {
  switch (object->Kind) {
    case GdiKind::kBitmap:
      return &static_cast<BitmapObject*>(object)->State;
    case GdiKind::kBrush:
      return &static_cast<BrushObject*>(object)->State;
    case GdiKind::kPen:
      return &static_cast<PenObject*>(object)->State;
    case GdiKind::kFont:
      return &static_cast<FontObject*>(object)->State;
    case GdiKind::kNone:
      break;
  }
  return nullptr;
}

ObjectState* StateOf(HGDIOBJ object) {
  return IsLive(object) ? HeldState(object) : nullptr;
}

GdiKind KindOf(HGDIOBJ object) {
  return IsLive(object) ? object->Kind : GdiKind::kNone;
}

int LiveObjectCount(GdiKind kind) {
  int count = 0;
  LiveObjects().ForEach([&](const GdiObject* object) {
    const ObjectState* s = HeldState(const_cast<GdiObject*>(object));
    if (s != nullptr && !s->Stock && object->Kind == kind) ++count;
  });
  return count;
}

void Retain(HGDIOBJ object) {
  if (ObjectState* s = object ? HeldState(object) : nullptr) ++s->Selections;
}

void Release(HGDIOBJ object) {
  ObjectState* s = object ? HeldState(object) : nullptr;
  if (!s) return;
  --s->Selections;
  if (s->Selections == 0 && s->DeletePending) {
    Unregister(object);
    delete object;
  }
}

BitmapObject::BitmapObject(int w, int h)
    : CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), IsShared(false) {
  // Opaque black, as a new bitmap shows.
  cairo_t* cr = cairo_create(CairoSurface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
}

BitmapObject::BitmapObject(cairo_surface_t* surface, bool shared) : CairoSurface(surface), IsShared(shared) {}

void BitmapObject::TakeOwnCopy() {
  if (!IsShared) return;
  cairo_surface_t* own =
      cairo_image_surface_create(cairo_image_surface_get_format(CairoSurface), Width(), Height());
  cairo_surface_flush(CairoSurface);
  cairo_surface_flush(own);
  const int height = Height(), from = cairo_image_surface_get_stride(CairoSurface),
            to = cairo_image_surface_get_stride(own), bytes = std::min(from, to);
  const unsigned char* source = cairo_image_surface_get_data(CairoSurface);
  unsigned char* target = cairo_image_surface_get_data(own);
  for (int y = 0; y < height; ++y) std::memcpy(target + y * to, source + y * from, bytes);
  cairo_surface_mark_dirty(own);
  cairo_surface_destroy(CairoSurface);
  CairoSurface = own;
  IsShared = false;
}

BitmapObject::~BitmapObject() {
  cairo_surface_destroy(CairoSurface);
}

int BitmapObject::Width() const {
  return cairo_image_surface_get_width(CairoSurface);
}
int BitmapObject::Height() const {
  return cairo_image_surface_get_height(CairoSurface);
}

BitmapObject* DefaultBitmap() {
  static BitmapObject* bitmap = MakeStock(new BitmapObject(1, 1));
  return bitmap;
}

FontObject::FontObject(const LOGFONTW& lf) : Lf(lf), LoadedFace(FontFace::Resolve(lf)) {}
FontObject::~FontObject() = default;

}  // namespace platform

void* HGDIOBJ__::operator new(std::size_t size) {
  return ::operator new(size);
}

void HGDIOBJ__::operator delete(void* object) noexcept {
  platform::FreeHandleMemory(object);
}

using platform::BrushObject;
using platform::PenObject;

HGDIOBJ GetStockObject(int which) {
  using platform::MakeStock;
  static HGDIOBJ const stock[] = {
      MakeStock(new BrushObject(false, RGB(255, 255, 255))),
      MakeStock(new BrushObject(false, RGB(192, 192, 192))),
      MakeStock(new BrushObject(false, RGB(128, 128, 128))),
      MakeStock(new BrushObject(false, RGB(64, 64, 64))),
      MakeStock(new BrushObject(false, RGB(0, 0, 0))),
      MakeStock(new BrushObject(true, 0)),
      MakeStock(new PenObject(PS_SOLID, 0, RGB(255, 255, 255))),
      MakeStock(new PenObject(PS_SOLID, 0, RGB(0, 0, 0))),
      MakeStock(new PenObject(PS_NULL, 0, 0)),
  };
  if (which >= 0 && which < static_cast<int>(std::size(stock))) return stock[which];
  if (which == DEFAULT_GUI_FONT) {
    static HGDIOBJ font = [] {
      LOGFONTW lf{};
      lf.lfHeight = -12;
      lf.lfWeight = FW_NORMAL;
      std::wcscpy(lf.lfFaceName, L"MS Shell Dlg");
      auto* f = new platform::FontObject(lf);
      f->State.Stock = true;
      return platform::Register(f);
    }();
    return font;
  }
  return nullptr;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  return platform::Register(new BrushObject(false, colour & 0xFFFFFF));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style != PS_SOLID && style != PS_NULL) return nullptr;
  return platform::Register(new PenObject(style, width < 0 ? 0 : width, colour & 0xFFFFFF));
}

BOOL DeleteObject(HGDIOBJ object) {
  platform::ObjectState* s = platform::StateOf(object);
  if (!s || s->Stock) return FALSE;
  if (s->Selections > 0) {
    // Still selected: the object goes when the last context lets it go.
    if (s->DeletePending) return FALSE;
    s->DeletePending = true;
    platform::Unregister(object);
    return TRUE;
  }
  platform::Unregister(object);
  delete object;
  return TRUE;
}

namespace {
template <typename T>
int CopyOut(const T& value, int bytes, LPVOID buffer) {
  if (!buffer) return sizeof(T);
  if (bytes < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(buffer, &value, sizeof(T));
  return sizeof(T);
}
}  // namespace

int GetObject(HGDIOBJ object, int bytes, LPVOID buffer) {
  switch (platform::KindOf(object)) {
    case platform::GdiKind::kBitmap: {
      auto* b = static_cast<platform::BitmapObject*>(object);
      BITMAP info{};
      info.bmWidth = b->Width();
      info.bmHeight = b->Height();
      info.bmWidthBytes = cairo_image_surface_get_stride(b->Surface());
      info.bmPlanes = 1;
      info.bmBitsPixel = 32;
      return CopyOut(info, bytes, buffer);
    }
    case platform::GdiKind::kBrush: {
      auto* b = static_cast<BrushObject*>(object);
      return CopyOut(LOGBRUSH{b->Hollow() ? BS_NULL : BS_SOLID, b->Colour(), 0}, bytes, buffer);
    }
    case platform::GdiKind::kPen: {
      auto* p = static_cast<PenObject*>(object);
      return CopyOut(LOGPEN{static_cast<UINT>(p->Style()), POINT{p->LogicalWidth(), 0}, p->Colour()}, bytes,
                     buffer);
    }
    case platform::GdiKind::kFont:
      return CopyOut(static_cast<platform::FontObject*>(object)->LogFont(), bytes, buffer);
    case platform::GdiKind::kNone:
      break;
  }
  return 0;
}

CGdiObject::~CGdiObject() {
  DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (m_hObject || !object) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  return ::DeleteObject(Detach());
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
  return Attach(::CreateSolidBrush(colour));
}

BOOL CBrush::CreateStockObject(int which) {
  HGDIOBJ stock = GetStockObject(which);
  return platform::AsBrush(stock) ? Attach(stock) : FALSE;
}

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
  return Attach(::CreatePen(style, width, colour));
}
