// The table of live GDI objects, stock objects, brushes, pens and the handle owners.
#include "gdi_objects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "font_face.h"
#include "handle_table.h"

namespace platform {
namespace {

constexpr std::uint8_t kObjectHandleTag = 0x60;

HandleTable<GdiObject>& LiveObjects() {
  // Never destroyed: threads may still draw while the program ends.
  static auto* live = new HandleTable<GdiObject>(kObjectHandleTag);
  return *live;
}

template <typename T>
typename T::HandleType MakeStock(T* object) {
  // Marked before it gets a handle, so at no moment can DeleteObject find it as an ordinary
  // object.
  object->Stock = true;
  return Register(object);
}

// The object of a live handle of kind K: each kind of handle has one class of object.
template <typename T, GdiKind K>
T* As(HGDIOBJ handle) {
  GdiObject* object = ObjectOf(handle);
  // The kind is checked before the cast, so a live handle of another kind gives null and not a
  // wrongly typed pointer.
  return object && object->Kind == K ? static_cast<T*>(object) : nullptr;
}

}  // namespace

// Takes ownership of the object. When the table gives no handle the object is deleted here, so the
// caller must not use its pointer after a null result.
HGDIOBJ RegisterObject(GdiObject* object) {
  const std::uintptr_t handle = LiveObjects().Add(object);
  if (handle == 0) {
    delete object;
    return nullptr;
  }
  object->Handle = reinterpret_cast<HGDIOBJ>(handle);
  return object->Handle;
}

GdiObject* ObjectOf(HGDIOBJ handle) {
  return LiveObjects().Find(reinterpret_cast<std::uintptr_t>(handle));
}

BitmapObject* AsBitmap(HGDIOBJ handle) {
  return As<BitmapObject, GdiKind::kBitmap>(handle);
}
BrushObject* AsBrush(HGDIOBJ handle) {
  return As<BrushObject, GdiKind::kBrush>(handle);
}
PenObject* AsPen(HGDIOBJ handle) {
  return As<PenObject, GdiKind::kPen>(handle);
}
FontObject* AsFont(HGDIOBJ handle) {
  return As<FontObject, GdiKind::kFont>(handle);
}

GdiKind KindOf(HGDIOBJ handle) {
  GdiObject* object = ObjectOf(handle);
  return object ? object->Kind : GdiKind::kNone;
}

int LiveObjectCount(GdiKind kind) {
  int count = 0;
  // An object deleted while still selected has left the table already, so it is not counted even
  // though its memory remains until the last Release.
  LiveObjects().ForEach([&](const GdiObject* object) {
    if (!object->Stock && object->Kind == kind) ++count;
  });
  return count;
}

void Retain(GdiObject* object) {
  // Holds packs two facts: bit 0 says the handle was deleted, and the bits above count the
  // contexts holding the object. One hold therefore adds 2. Stock objects are not counted, as they
  // are never deleted.
  if (object && !object->Stock) object->Holds.fetch_add(2);
}

void Release(GdiObject* object) {
  // In the test below, 3 is one hold plus the deleted mark. With two holds the count is 4;
  // DeleteObject makes it 5, the first Release 3, and the second sees that 3 and deletes. A last
  // hold without the mark reads 2, and the object lives on for its handle.
  if (!object || object->Stock) return;
  // The last context holding an object deleted while held deletes it.
  if (object->Holds.fetch_sub(2) == 3) delete object;
}

BitmapObject::BitmapObject(int w, int h)
    : GdiObject(GdiKind::kBitmap),
      CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      IsShared(false) {
  // Opaque black, as a new bitmap shows.
  cairo_t* cr = cairo_create(CairoSurface);
  // A new ARGB32 surface starts fully transparent, so black has to be painted to make it opaque.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
}

// Takes over the caller's reference to the surface; the destructor drops it whether or not the
// pixels are shared.
BitmapObject::BitmapObject(cairo_surface_t* surface, bool shared)
    : GdiObject(GdiKind::kBitmap), CairoSurface(surface), IsShared(shared) {}

// Gives a bitmap with shared pixels a surface of its own, with the same size, format and content.
// Later calls return at once, because IsShared is cleared at the end.
void BitmapObject::TakeOwnCopy() {
  if (!IsShared) return;
  cairo_surface_t* own =
      cairo_image_surface_create(cairo_image_surface_get_format(CairoSurface), Width(), Height());
  // Cairo wants pending drawing flushed before the pixels are accessed directly, and must be told
  // afterwards, with mark_dirty, that they changed.
  cairo_surface_flush(CairoSurface);
  cairo_surface_flush(own);
  const int height = Height(), from = cairo_image_surface_get_stride(CairoSurface),
            to = cairo_image_surface_get_stride(own), bytes = std::min(from, to);
  const unsigned char* source = cairo_image_surface_get_data(CairoSurface);
  unsigned char* target = cairo_image_surface_get_data(own);
  // Copied row by row because the two strides may differ; the smaller one bounds the copy so
  // neither buffer is overrun.
  for (int y = 0; y < height; ++y) std::memcpy(target + y * to, source + y * from, bytes);
  cairo_surface_mark_dirty(own);
  // The old surface is let go only now, since its pixels were the source of the copy.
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
  // Made once, at the first call, and marked as stock, so every caller gets the same 1 x 1 bitmap
  // and none can delete it.
  static BitmapObject* bitmap = AsBitmap(MakeStock(new BitmapObject(1, 1)));
  return bitmap;
}

// Resolves the face during construction and keeps a shared reference, so the face stays valid even
// after the table of resolved fonts is emptied.
FontObject::FontObject(const LOGFONTW& lf)
    : GdiObject(GdiKind::kFont), Lf(lf), LoadedFace(FontFace::Resolve(lf)) {}
FontObject::~FontObject() = default;

}  // namespace platform

using platform::BrushObject;
using platform::PenObject;

HGDIOBJ GetStockObject(int which) {
  using platform::MakeStock;
  // The order must follow the Windows stock numbers, because the argument is the index: white
  // brush 0 up to null brush 5, then white, black and null pen at 6 to 8.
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
    // Kept apart from the array since its number lies outside that range; the face is resolved
    // only when this font is first asked for.
    static HGDIOBJ font = [] {
      LOGFONTW lf{};
      // Negative, so it is an em of 12 pixels and not a cell height.
      lf.lfHeight = -12;
      lf.lfWeight = FW_NORMAL;
      std::wcscpy(lf.lfFaceName, L"MS Shell Dlg");
      return platform::MakeStock(new platform::FontObject(lf));
    }();
    return font;
  }
  return nullptr;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  // The mask keeps the three colour bytes and clears the top one.
  return platform::Register(new BrushObject(false, colour & 0xFFFFFF));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  // Only solid and null pens exist here; any other style gets a null handle. A negative width is
  // taken as 0.
  if (style != PS_SOLID && style != PS_NULL) return nullptr;
  return platform::Register(new PenObject(style, width < 0 ? 0 : width, colour & 0xFFFFFF));
}

// Ends the handle at once, but the object itself lives on while a context still holds it. Stock
// objects are refused.
BOOL DeleteObject(HGDIOBJ handle) {
  platform::GdiObject* object = platform::ObjectOf(handle);
  if (!object || object->Stock) return FALSE;
  // One thread deletes it: the one whose removal of the handle comes first.
  if (!platform::LiveObjects().Remove(reinterpret_cast<std::uintptr_t>(handle))) return FALSE;
  // A failed exchange reloads holds, so the loop judges the current count. If the last context
  // lets go between the load and the exchange, 2 turns into 0, the exchange fails, and the next
  // pass deletes the object here. If the exchange wins, the count becomes 3 and Release deletes
  // it.
  for (int holds = object->Holds.load();;) {
    if (holds == 0) {
      delete object;
      return TRUE;
    }
    // Still selected: the object goes when the last context lets it go.
    if (object->Holds.compare_exchange_weak(holds, holds | 1)) return TRUE;
  }
}

namespace {
// A null buffer asks for the size needed. A buffer that is too small gets nothing, not a part, and
// the result is 0.
template <typename T>
int CopyOut(const T& value, int bytes, LPVOID buffer) {
  if (!buffer) return sizeof(T);
  if (bytes < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(buffer, &value, sizeof(T));
  return sizeof(T);
}
}  // namespace

int GetObject(HGDIOBJ handle, int bytes, LPVOID buffer) {
  platform::GdiObject* object = platform::ObjectOf(handle);
  if (!object) return 0;
  switch (object->Kind) {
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
      // Reports the logical width, while the drawing code uses Width().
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
  // The wrapper owns its handle; call Detach first to let the GDI object outlive it.
  DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
  // Refuses when a handle is already held, so that one is never overwritten and lost. On FALSE the
  // caller still owns the handle it passed.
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
  // Detach empties the wrapper before the delete, so it holds no handle afterwards, even when the
  // global call refuses, as it does for a stock object.
  return ::DeleteObject(Detach());
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
  return Attach(::CreateSolidBrush(colour));
}

BOOL CBrush::CreateStockObject(int which) {
  HGDIOBJ stock = GetStockObject(which);
  // Stock numbers also cover pens and a font; the check keeps those out of a CBrush, so 7, the
  // black pen, returns FALSE.
  return platform::AsBrush(stock) ? Attach(stock) : FALSE;
}

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
  return Attach(::CreatePen(style, width, colour));
}
