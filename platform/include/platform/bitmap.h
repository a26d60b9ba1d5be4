// Bitmaps: 32-bit pixel images, made by CreateCompatibleBitmap or loaded by resource id
// from the program's bitmap resources (see resource_images.h).
#pragma once

#include "platform/gdi.h"

class CDC;

// The bitmap resource id as a new bitmap, or nullptr when there is no such resource.
HBITMAP LoadBitmapResource(int id);

class CBitmap : public CGdiObject {
 public:
  // Loads bitmap resource id. Fails when this object already holds a bitmap (delete it
  // first) or when the resource does not exist.
  BOOL LoadBitmap(UINT id);
  BOOL CreateCompatibleBitmap(CDC* dc, int w, int h);
  int GetBitmap(BITMAP* info) const;
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP bitmap);
};
