// The private side of the GDI handles: what each object holds, the table of live
// objects that validates handles, and the stock objects.
#pragma once

#include <cairo.h>

#include <atomic>
#include <memory>

#include "platform/font.h"
#include "platform/gdi.h"

namespace platform {

struct DeviceContext;

// What every object behind a GDI handle holds besides its own description.
class GdiObject {
 public:
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  // What the object is: every drawing call tells the objects it is handed apart by it.
  const GdiKind Kind;
  // The handle naming the object, from its registration on.
  HGDIOBJ Handle = nullptr;
  // Made once for the whole run, never deleted, and shared by every thread: nobody counts the
  // contexts that hold it. Set before the object is registered.
  bool Stock = false;
  // The contexts holding the object and a pending delete, in one word that threads change at
  // once (Retain, Release, DeleteObject): twice the contexts, plus one once the object was deleted
  // while held, which the last context to let it go then deletes.
  std::atomic<int> Holds{0};

 protected:
  explicit GdiObject(GdiKind kind) : Kind(kind) {}
};

class BitmapObject final : public GdiObject {
 public:
  using HandleType = HBITMAP;
  // An opaque black bitmap of w x h 32-bit pixels.
  BitmapObject(int w, int h);
  // Takes over an image surface of format ARGB32 or RGB24. A `shared` surface (a resource
  // picture that other bitmaps show too) is only read: the first drawing into the bitmap takes
  // a copy of its own.
  explicit BitmapObject(cairo_surface_t* surface, bool shared = false);
  ~BitmapObject() override;
  BitmapObject(const BitmapObject&) = delete;
  BitmapObject& operator=(const BitmapObject&) = delete;

  cairo_surface_t* Surface() const { return CairoSurface; }
  bool Shared() const { return IsShared; }
  // Swaps a shared surface for a copy of its own, which is the bitmap's to draw into.
  void TakeOwnCopy();
  int Width() const;
  int Height() const;
  // The device context this bitmap is selected into, if any (a bitmap goes into one only).
  DeviceContext* SelectedInto = nullptr;

 private:
  cairo_surface_t* CairoSurface;
  bool IsShared;
};

class BrushObject final : public GdiObject {
 public:
  using HandleType = HBRUSH;
  BrushObject(bool hollow, COLORREF colour)
      : GdiObject(GdiKind::kBrush), IsHollow(hollow), ColourValue(colour) {}
  bool Hollow() const { return IsHollow; }
  COLORREF Colour() const { return ColourValue; }

 private:
  bool IsHollow;
  COLORREF ColourValue;
};

class PenObject final : public GdiObject {
 public:
  using HandleType = HPEN;
  PenObject(int style, int width, COLORREF colour)
      : GdiObject(GdiKind::kPen), PenStyle(style), PenWidth(width), ColourValue(colour) {}
  bool Null() const { return PenStyle == PS_NULL; }
  int Style() const { return PenStyle; }
  // Width in pixels; 0 and 1 both mean one pixel.
  int Width() const { return PenWidth < 1 ? 1 : PenWidth; }
  int LogicalWidth() const { return PenWidth; }
  COLORREF Colour() const { return ColourValue; }

 private:
  int PenStyle;
  int PenWidth;
  COLORREF ColourValue;
};

class FontFace;

class FontObject final : public GdiObject {
 public:
  using HandleType = HFONT;
  explicit FontObject(const LOGFONTW& lf);
  ~FontObject() override;
  const LOGFONTW& LogFont() const { return Lf; }
  // The resolved face with its size and metrics in pixels; never null.
  const FontFace& Face() const { return *LoadedFace; }

 private:
  LOGFONTW Lf;
  std::shared_ptr<const FontFace> LoadedFace;
};

// Gives the object its handle and returns it; nullptr (the object deleted) when the table of
// handles is full.
HGDIOBJ RegisterObject(GdiObject* object);
template <typename T>
typename T::HandleType Register(T* object) {
  return static_cast<typename T::HandleType>(RegisterObject(object));
}

// The object a live handle names; nullptr for any other value.
GdiObject* ObjectOf(HGDIOBJ handle);
BitmapObject* AsBitmap(HGDIOBJ handle);
BrushObject* AsBrush(HGDIOBJ handle);
PenObject* AsPen(HGDIOBJ handle);
FontObject* AsFont(HGDIOBJ handle);

// Called when a device context starts holding object.
void Retain(GdiObject* object);
// Called when a device context stops holding object: finishes a pending delete.
void Release(GdiObject* object);

// The stock 1x1 bitmap every new memory context starts with.
BitmapObject* DefaultBitmap();

}  // namespace platform
