// The private side of the GDI handles: what each object holds, the table of live
// objects that validates handles, and the stock objects.
#pragma once

#include <cairo.h>

#include <memory>

#include "platform/font.h"
#include "platform/gdi.h"

namespace platform {

using GdiObject = HGDIOBJ__;
using GdiBitmap = HBITMAP__;
using GdiBrush = HBRUSH__;
using GdiPen = HPEN__;
using GdiFont = HFONT__;
using DeviceContext = HDC__;

// Common bookkeeping: an object selected into a device context is deleted only when the
// last context lets it go.
struct ObjectState {
  int Selections = 0;
  bool DeletePending = false;
  bool Stock = false;
};

class BitmapObject final : public GdiBitmap {
 public:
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
  ObjectState State;
  // The device context this bitmap is selected into, if any (a bitmap goes into one only).
  DeviceContext* SelectedInto = nullptr;

 private:
  cairo_surface_t* CairoSurface;
  bool IsShared;
};

class BrushObject final : public GdiBrush {
 public:
  BrushObject(bool hollow, COLORREF colour) : IsHollow(hollow), ColourValue(colour) {}
  bool Hollow() const { return IsHollow; }
  COLORREF Colour() const { return ColourValue; }
  ObjectState State;

 private:
  bool IsHollow;
  COLORREF ColourValue;
};

class PenObject final : public GdiPen {
 public:
  PenObject(int style, int width, COLORREF colour) : PenStyle(style), PenWidth(width), ColourValue(colour) {}
  bool Null() const { return PenStyle == PS_NULL; }
  int Style() const { return PenStyle; }
  // Width in pixels; 0 and 1 both mean one pixel.
  int Width() const { return PenWidth < 1 ? 1 : PenWidth; }
  int LogicalWidth() const { return PenWidth; }
  COLORREF Colour() const { return ColourValue; }
  ObjectState State;

 private:
  int PenStyle;
  int PenWidth;
  COLORREF ColourValue;
};

class FontFace;

class FontObject final : public GdiFont {
 public:
  explicit FontObject(const LOGFONTW& lf);
  ~FontObject() override;
  const LOGFONTW& LogFont() const { return Lf; }
  // The resolved face with its size and metrics in pixels; never null.
  const FontFace& Face() const { return *LoadedFace; }
  ObjectState State;

 private:
  LOGFONTW Lf;
  std::shared_ptr<const FontFace> LoadedFace;
};

// Adds an object to the table of live handles and returns it.
template <typename T>
T* Register(T* object);
void RegisterObject(GdiObject* object);
// True when object is a live handle.
bool IsLive(const GdiObject* object);

BitmapObject* AsBitmap(HGDIOBJ object);
BrushObject* AsBrush(HGDIOBJ object);
PenObject* AsPen(HGDIOBJ object);
FontObject* AsFont(HGDIOBJ object);
ObjectState* StateOf(HGDIOBJ object);

// Called when a device context stops holding object: finishes a pending delete.
void Release(HGDIOBJ object);
// Called when a device context starts holding object.
void Retain(HGDIOBJ object);

// The stock 1x1 bitmap every new memory context starts with.
BitmapObject* DefaultBitmap();

template <typename T>
T* Register(T* object) {
  RegisterObject(object);
  return object;
}

}  // namespace platform
