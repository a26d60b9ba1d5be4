// GDI+ drawing on Cairo.
#include "platform/gdiplus.h"

#include <cairo.h>

#include <atomic>
#include <vector>

#include "device_context.h"

namespace Gdiplus {
namespace {

void SetColour(cairo_t* cr, const Color& c) {
  cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
}

// Pixel centres sit at whole coordinates.
double X(REAL x) {
  return x + 0.5;
}

template <typename P>
std::vector<PointF> ToFloat(const P* points, INT count) {
  std::vector<PointF> out;
  for (INT i = 0; i < count; ++i) out.emplace_back(REAL(points[i].X), REAL(points[i].Y));
  return out;
}

struct PngReader {
  std::vector<std::uint8_t> bytes;
  std::size_t at = 0;
  static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::copy(r->bytes.begin() + static_cast<std::ptrdiff_t>(r->at),
              r->bytes.begin() + static_cast<std::ptrdiff_t>(r->at + length), data);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
  }
};

}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*) {
  if (!token || !input) return InvalidParameter;
  static std::atomic<ULONG_PTR> next{1};
  *token = next++;
  return Ok;
}

// Nothing is held between start-up and shut-down: every object frees what it uses.
void GdiplusShutdown(ULONG_PTR) {}

Image::Image(IStream* stream, BOOL) : stream_(stream) {
  if (!stream_) {
    status_ = InvalidParameter;
    return;
  }
  stream_->AddRef();
  PngReader reader;
  std::uint8_t chunk[4096];
  ULONG got = 0;
  while (SUCCEEDED(stream_->Read(chunk, sizeof(chunk), &got)) && got > 0) {
    reader.bytes.insert(reader.bytes.end(), chunk, chunk + got);
  }
  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (reader.bytes.size() < 8 || !std::equal(signature, signature + 8, reader.bytes.begin())) {
    status_ = UnknownImageFormat;
    return;
  }
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(&PngReader::Read, &reader);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    status_ = UnknownImageFormat;
    return;
  }
  surface_ = s;
}

Image::~Image() {
  if (surface_) cairo_surface_destroy(surface_);
  if (stream_) stream_->Release();
}

UINT Image::GetWidth() const {
  return surface_ ? cairo_image_surface_get_width(surface_) : 0;
}
UINT Image::GetHeight() const {
  return surface_ ? cairo_image_surface_get_height(surface_) : 0;
}

Graphics::Graphics(HDC hdc) {
  platform::DeviceContext* dc = platform::AsDC(hdc);
  if (!dc) {
    status_ = InvalidParameter;
    return;
  }
  cr_ = platform::CreateCairo(*dc);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
}

Graphics::~Graphics() {
  if (cr_) cairo_destroy(cr_);
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  if (!cr_) return status_ = InvalidParameter;
  if (mode == SmoothingModeInvalid) return status_ = InvalidParameter;
  smoothing_ = mode;
  bool smooth = mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias;
  cairo_set_antialias(cr_, smooth ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_NONE);
  return status_ = Ok;
}

Status Graphics::Clear(const Color& colour) {
  if (!cr_) return status_ = InvalidParameter;
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  SetColour(cr_, colour);
  cairo_paint(cr_);
  cairo_restore(cr_);
  return status_ = Ok;
}

Status Graphics::Stroke(const Pen* pen) {
  Color c;
  pen->GetColor(&c);
  SetColour(cr_, c);
  cairo_set_line_width(cr_, pen->GetWidth() > 0 ? pen->GetWidth() : 1.0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr_);
  return status_ = Ok;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (!cr_ || !pen) return status_ = InvalidParameter;
  cairo_move_to(cr_, X(x1), X(y1));
  cairo_line_to(cr_, X(x2), X(y2));
  return Stroke(pen);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
  if (!cr_ || !pen || !points || count < 2) return status_ = InvalidParameter;
  cairo_move_to(cr_, X(points[0].X), X(points[0].Y));
  for (INT i = 1; i < count; ++i) cairo_line_to(cr_, X(points[i].X), X(points[i].Y));
  return Stroke(pen);
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count) {
  if (!points) return status_ = InvalidParameter;
  auto f = ToFloat(points, count);
  return DrawLines(pen, f.data(), count);
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension) {
  if (!cr_ || !pen || !points || count < 0) return status_ = InvalidParameter;
  if (count < 2) return status_ = Ok;
  // Each segment Pi..Pi+1 is a Bezier whose tangents are tension x (Pi+1 - Pi-1), the
  // ends using themselves as outer neighbours.
  auto at = [&](INT i) { return points[i < 0 ? 0 : (i >= count ? count - 1 : i)]; };
  const double k = tension / 3.0;
  cairo_move_to(cr_, X(points[0].X), X(points[0].Y));
  for (INT i = 0; i + 1 < count; ++i) {
    PointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    cairo_curve_to(cr_, X(p1.X + k * (p2.X - p0.X)), X(p1.Y + k * (p2.Y - p0.Y)), X(p2.X - k * (p3.X - p1.X)),
                   X(p2.Y - k * (p3.Y - p1.Y)), X(p2.X), X(p2.Y));
  }
  return Stroke(pen);
}

Status Graphics::DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension) {
  if (!points) return status_ = InvalidParameter;
  auto f = ToFloat(points, count);
  return DrawCurve(pen, f.data(), count, tension);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode) {
  if (!cr_ || !brush || !points || count < 0) return status_ = InvalidParameter;
  if (count < 3) return status_ = Ok;
  cairo_move_to(cr_, X(points[0].X), X(points[0].Y));
  for (INT i = 1; i < count; ++i) cairo_line_to(cr_, X(points[i].X), X(points[i].Y));
  cairo_close_path(cr_);
  cairo_set_fill_rule(cr_, mode == FillModeAlternate ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  SetColour(cr_, brush->colour());
  cairo_fill(cr_);
  return status_ = Ok;
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode) {
  if (!points) return status_ = InvalidParameter;
  auto f = ToFloat(points, count);
  return FillPolygon(brush, f.data(), count, mode);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) {
  if (!cr_ || !pen || !points || count < 2) return status_ = InvalidParameter;
  cairo_move_to(cr_, X(points[0].X), X(points[0].Y));
  for (INT i = 1; i < count; ++i) cairo_line_to(cr_, X(points[i].X), X(points[i].Y));
  cairo_close_path(cr_);
  return Stroke(pen);
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h) {
  if (!cr_ || !brush) return status_ = InvalidParameter;
  // A filled area covers the pixels from x to x + w, edge to edge.
  cairo_rectangle(cr_, x, y, w, h);
  SetColour(cr_, brush->colour());
  cairo_fill(cr_);
  return status_ = Ok;
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL w, REAL h) {
  if (!cr_ || !brush || w <= 0 || h <= 0) return status_ = InvalidParameter;
  cairo_save(cr_);
  cairo_translate(cr_, x + w / 2.0, y + h / 2.0);
  cairo_scale(cr_, w / 2.0, h / 2.0);
  cairo_arc(cr_, 0, 0, 1, 0, 6.283185307179586);
  cairo_restore(cr_);
  SetColour(cr_, brush->colour());
  cairo_fill(cr_);
  return status_ = Ok;
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h) {
  if (!cr_ || !pen || w <= 0 || h <= 0) return status_ = InvalidParameter;
  cairo_save(cr_);
  cairo_translate(cr_, X(x) + w / 2.0, X(y) + h / 2.0);
  cairo_scale(cr_, w / 2.0, h / 2.0);
  cairo_arc(cr_, 0, 0, 1, 0, 6.283185307179586);
  cairo_restore(cr_);
  return Stroke(pen);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL w, REAL h) {
  if (!cr_ || !image || !image->surface() || w <= 0 || h <= 0) return status_ = InvalidParameter;
  cairo_surface_t* s = image->surface();
  cairo_save(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_clip(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, w / cairo_image_surface_get_width(s), h / cairo_image_surface_get_height(s));
  cairo_set_source_surface(cr_, s, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
  cairo_paint(cr_);
  cairo_restore(cr_);
  return status_ = Ok;
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
  if (!image) return status_ = InvalidParameter;
  return DrawImage(image, REAL(x), REAL(y), REAL(image->GetWidth()), REAL(image->GetHeight()));
}

}  // namespace Gdiplus
