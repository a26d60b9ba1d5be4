// GDI handles and objects: bitmaps, brushes, pens and fonts are heap objects reached by
// handle; stock objects live for the whole run and are never deleted. Every call checks
// its handle, so a stale or foreign handle makes it fail instead of crash.
#pragma once

#include "platform/windef.h"

// The handle types of windef.h are completed here so that every object handle converts to
// HGDIOBJ. A handle is a number that names its object for as long as the object lives and is
// refused after, however many objects are made and deleted meanwhile; it is never the object's
// address, and the objects are private to the drawing layer.
namespace platform {
// The kind of an object, or None for an unknown handle.
enum class GdiKind { kNone, kBitmap, kBrush, kPen, kFont };
}  // namespace platform

struct HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HPEN__ : HGDIOBJ__ {};
struct HFONT__ : HGDIOBJ__ {};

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
// Deletes a created object; its handle is refused from then on. Fails for stock objects and
// unknown or deleted handles. An object still selected into a device context goes when the last
// context lets it go.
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

// The MFC-style owner of one GDI handle: it deletes the object when destroyed unless the
// handle was detached. FromHandle wrappers are temporary and own nothing.
class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int bytes, LPVOID buffer) const { return ::GetObject(m_hObject, bytes, buffer); }
  operator HGDIOBJ() const { return m_hObject; }
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
  BOOL CreateSolidBrush(COLORREF colour);
  BOOL CreateStockObject(int which);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  static CBrush* FromHandle(HBRUSH brush);
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
  BOOL CreatePen(int style, int width, COLORREF colour);
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  static CPen* FromHandle(HPEN pen);
};

namespace platform {
// The kind of a live object; None for an unknown handle.
GdiKind KindOf(HGDIOBJ object);
// How many created objects of a kind are alive: made and not yet deleted (an object deleted
// while selected is gone for its handle at once). Stock objects are not counted. Leak tests
// compare it before and after.
int LiveObjectCount(GdiKind kind);
}  // namespace platform
