// Bitmaps loaded from resources and the CBitmap wrapper.
#include "platform/bitmap.h"

#include "gdi_objects.h"
#include "image_surface.h"
#include "platform/dc.h"
#include "temporary_wrappers.h"

// Turns a resource id into an image, then a cairo surface, then a registered BitmapObject, whose
// handle CBitmap attaches; a missing image or surface gives null.
HBITMAP LoadBitmapResource(int id) {
  const platform::ImageData* image = platform::FindBitmapResource(id);
  if (!image) return nullptr;
  cairo_surface_t* surface = platform::SharedSurfaceOf(*image);
  if (!surface) return nullptr;
  return platform::Register(new platform::BitmapObject(surface, true));
}

BOOL CBitmap::LoadBitmap(UINT id) {
  // A wrapper that already holds a handle refuses, so that handle is not replaced.
  if (m_hObject) return FALSE;
  return Attach(LoadBitmapResource(static_cast<int>(id)));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int w, int h) {
  if (m_hObject) return FALSE;
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, w, h));
}

int CBitmap::GetBitmap(BITMAP* info) const {
  return ::GetObject(m_hObject, sizeof(BITMAP), info);
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
  // The lambda tells the shared template which handles count as bitmaps: those AsBitmap resolves.
  return platform::TemporaryWrapper<CBitmap>(bitmap,
                                             [](HBITMAP b) { return platform::AsBitmap(b) != nullptr; });
}
