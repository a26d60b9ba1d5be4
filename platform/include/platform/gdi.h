// GDI handles and objects: bitmaps, brushes, pens and fonts are heap objects reached by
// handle; stock objects live for the whole run and are never deleted. Every call checks
// its handle, so a stale or foreign handle makes it fail instead of crash.
#pragma once

#include "platform/geometry.h"
#include "platform/wintypes.h"

namespace platform {
// The handle types point at these; their contents are private to the drawing layer.
struct GdiObject {
  virtual ~GdiObject() = default;

 protected:
  GdiObject() = default;
};
struct GdiBitmap : GdiObject {};
struct GdiBrush : GdiObject {};
struct GdiPen : GdiObject {};
struct GdiFont : GdiObject {};
struct DeviceContext;
struct IconImage;
}  // namespace platform

using HGDIOBJ = platform::GdiObject*;
using HBITMAP = platform::GdiBitmap*;
using HBRUSH = platform::GdiBrush*;
using HPEN = platform::GdiPen*;
using HFONT = platform::GdiFont*;
using HDC = platform::DeviceContext*;
using HICON = platform::IconImage*;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int DEFAULT_GUI_FONT = 17;
HGDIOBJ GetStockObject(int which);

// Pen styles. Width 0 and 1 both draw one pixel.
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(int style, int width, COLORREF colour);
// Deletes a created object. Fails for stock objects, unknown handles and objects still
// selected into a device context (as the platform does).
BOOL DeleteObject(HGDIOBJ object);

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};

// Copies the description of an object (BITMAP, LOGBRUSH, LOGPEN or LOGFONTW) into buffer
// and returns the bytes written; 0 when the handle is unknown or the buffer too small.
// A null buffer returns the size needed.
int GetObject(HGDIOBJ object, int bytes, LPVOID buffer);

namespace platform {
// The kind of an object, or None for an unknown handle.
enum class GdiKind { None, Bitmap, Brush, Pen, Font };
GdiKind KindOf(HGDIOBJ object);
}  // namespace platform
