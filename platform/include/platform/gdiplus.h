// The GDI+ subset the program draws with: a Graphics on a device context (same surface,
// origin and clip), ARGB pens and solid brushes, lines, cardinal splines, polygons and
// PNG images from streams. Coordinates name pixel centres: (x, y) is the middle of pixel
// (x, y). With SmoothingModeAntiAlias / HighQuality edges are anti-aliased.
#pragma once

#include <memory>

#include "platform/gdi.h"
#include "platform/resource_stream.h"

struct _cairo;
struct _cairo_surface;

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;

enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
};

struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

// Start-up hands out a token for shut-down. Drawing holds no global state, so shut-down
// has nothing to release; the order rule (shut down after the last GDI+ object is gone)
// is kept by the callers.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

class Color {
 public:
  Color() : Argb(0xFF000000u) {}
  Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
  explicit Color(ARGB argb) : Argb(argb) {}
  BYTE GetA() const { return static_cast<BYTE>(Argb >> 24); }
  BYTE GetR() const { return static_cast<BYTE>(Argb >> 16); }
  BYTE GetG() const { return static_cast<BYTE>(Argb >> 8); }
  BYTE GetB() const { return static_cast<BYTE>(Argb); }
  ARGB GetValue() const { return Argb; }
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
  }

 private:
  ARGB Argb;
};

struct PointF {
  REAL X = 0;
  REAL Y = 0;
  PointF() = default;
  PointF(REAL x, REAL y) : X(x), Y(y) {}
};
struct Point {
  INT X = 0;
  INT Y = 0;
  Point() = default;
  Point(INT x, INT y) : X(x), Y(y) {}
};

enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };

// Pens draw with flat ends.
class Pen {
 public:
  explicit Pen(const Color& colour, REAL width = 1.0f) : ColourValue(colour), Width(width) {}
  Status SetColor(const Color& colour) {
    ColourValue = colour;
    return Ok;
  }
  Status GetColor(Color* colour) const {
    if (!colour) return InvalidParameter;
    *colour = ColourValue;
    return Ok;
  }
  Status SetWidth(REAL width) {
    Width = width;
    return Ok;
  }
  REAL GetWidth() const { return Width; }
  Status GetLastStatus() const { return Ok; }

 private:
  Color ColourValue;
  REAL Width;
};

class Brush {
 public:
  virtual ~Brush() = default;
  virtual Color Colour() const = 0;
  Status GetLastStatus() const { return Ok; }
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& colour) : ColourValue(colour) {}
  Status SetColor(const Color& colour) {
    ColourValue = colour;
    return Ok;
  }
  Status GetColor(Color* colour) const {
    if (!colour) return InvalidParameter;
    *colour = ColourValue;
    return Ok;
  }
  Color Colour() const override { return ColourValue; }

 private:
  Color ColourValue;
};

// A picture decoded from a PNG stream. The image keeps a reference to its stream while it
// lives. A stream that does not hold a PNG gives an image whose status is not Ok.
class Image {
 public:
  explicit Image(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  static Image* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE) {
    return new Image(stream, useEmbeddedColorManagement);
  }
  UINT GetWidth() const;
  UINT GetHeight() const;
  Status GetLastStatus() const { return LastResult; }
  _cairo_surface* Surface() const { return TargetSurface; }

 private:
  IStream* Stream = nullptr;
  _cairo_surface* TargetSurface = nullptr;
  Status LastResult = Ok;
};

class Graphics {
 public:
  explicit Graphics(HDC hdc);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }

  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const { return Smoothing; }
  Status Clear(const Color& colour);

  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
    return DrawLine(pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
  }
  Status DrawLine(const Pen* pen, const PointF& a, const PointF& b) {
    return DrawLine(pen, a.X, a.Y, b.X, b.Y);
  }
  Status DrawLines(const Pen* pen, const PointF* points, INT count);
  Status DrawLines(const Pen* pen, const Point* points, INT count);
  // A cardinal spline through every point; tension 0 draws straight segments, 0.5 is
  // the default. Fewer than two points draw nothing.
  Status DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension = 0.5f);
  Status DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension = 0.5f);
  Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode = FillModeAlternate);
  Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode = FillModeAlternate);
  Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h);
  Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL w, REAL h);
  Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h);
  // The whole image scaled onto the rectangle whose top-left pixel is (x, y).
  Status DrawImage(Image* image, REAL x, REAL y, REAL w, REAL h);
  Status DrawImage(Image* image, INT x, INT y, INT w, INT h) {
    return DrawImage(image, REAL(x), REAL(y), REAL(w), REAL(h));
  }
  Status DrawImage(Image* image, INT x, INT y);
  Status GetLastStatus() const { return LastResult; }

 private:
  Status Stroke(const Pen* pen);
  _cairo* Cr = nullptr;
  SmoothingMode Smoothing = SmoothingModeNone;
  Status LastResult = Ok;
};

}  // namespace Gdiplus
