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
  int selections = 0;
  bool deletePending = false;
  bool stock = false;
};

class BitmapObject final : public GdiBitmap {
 public:
  // An opaque black bitmap of w x h 32-bit pixels.
  BitmapObject(int w, int h);
  // Takes over an image surface of format ARGB32 or RGB24.
  explicit BitmapObject(cairo_surface_t* surface);
  ~BitmapObject() override;
  BitmapObject(const BitmapObject&) = delete;
  BitmapObject& operator=(const BitmapObject&) = delete;

  cairo_surface_t* surface() const { return surface_; }
  int width() const;
  int height() const;
  ObjectState state;
  // The device context this bitmap is selected into, if any (a bitmap goes into one only).
  DeviceContext* selectedInto = nullptr;

 private:
  cairo_surface_t* surface_;
};

class BrushObject final : public GdiBrush {
 public:
  BrushObject(bool hollow, COLORREF colour) : hollow_(hollow), colour_(colour) {}
  bool hollow() const { return hollow_; }
  COLORREF colour() const { return colour_; }
  ObjectState state;

 private:
  bool hollow_;
  COLORREF colour_;
};

class PenObject final : public GdiPen {
 public:
  PenObject(int style, int width, COLORREF colour) : style_(style), width_(width), colour_(colour) {}
  bool null() const { return style_ == PS_NULL; }
  int style() const { return style_; }
  // Width in pixels; 0 and 1 both mean one pixel.
  int width() const { return width_ < 1 ? 1 : width_; }
  int logicalWidth() const { return width_; }
  COLORREF colour() const { return colour_; }
  ObjectState state;

 private:
  int style_;
  int width_;
  COLORREF colour_;
};

class FontFace;

class FontObject final : public GdiFont {
 public:
  explicit FontObject(const LOGFONTW& lf);
  ~FontObject() override;
  const LOGFONTW& logFont() const { return lf_; }
  // The resolved face with its size and metrics in pixels; never null.
  const FontFace& face() const { return *face_; }
  ObjectState state;

 private:
  LOGFONTW lf_;
  std::unique_ptr<FontFace> face_;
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
