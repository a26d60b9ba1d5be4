// GDI+ drawing on Cairo.
#include "platform/gdiplus.h"

#include <cairo.h>

#include <atomic>
#include <vector>

#include "device_context.h"

namespace Gdiplus {
namespace {

// Draws GDI+ lines, curves, shapes and pictures through Cairo, and decodes PNG pictures from a
// stream. A Graphics makes its Cairo context from a device context and keeps it until it is
// destroyed; an Image keeps the decoded surface and a reference to its stream. A shape call checks
// its arguments, builds a path in Cr, sets the colour, then strokes or fills, which empties the
// path for the next call. Outlines go through X and end in Stroke. Results are kept in LastResult
// as well as returned, so a failed constructor can be noticed later.
void SetColour(cairo_t* cr, const Color& c) {
  cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
}

// Pixel centres sit at whole coordinates.
double X(REAL x) {
  // Serves both axes. A one-pixel line at 3 is centred on 3.5 and covers 3 to 4; without the half
  // it would straddle two rows of pixels.
  return x + 0.5;
}

// Lets the integer overloads hand over to the float ones. A count of zero or less gives an empty
// vector, and the float overload then judges the count.
template <typename P>
std::vector<PointF> ToFloat(const P* points, INT count) {
  std::vector<PointF> out;
  for (INT i = 0; i < count; ++i) out.emplace_back(REAL(points[i].X), REAL(points[i].Y));
  return out;
}

struct PngReader {
  std::vector<std::uint8_t> Bytes;
  std::size_t At = 0;
  static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    // Cairo wants the whole length or an error: with 10 bytes left, a request for 12 fails and At
    // stays put. At grows only by lengths checked here, so the subtraction cannot wrap.
    if (r->Bytes.size() - r->At < length) return CAIRO_STATUS_READ_ERROR;
    std::copy(r->Bytes.begin() + static_cast<std::ptrdiff_t>(r->At),
              r->Bytes.begin() + static_cast<std::ptrdiff_t>(r->At + length), data);
    r->At += length;
    return CAIRO_STATUS_SUCCESS;
  }
};

}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*) {
  if (!token || !input) return InvalidParameter;
  // Atomic, so that threads starting up at once get different tokens; the first is 1.
  static std::atomic<ULONG_PTR> next{1};
  *token = next++;
  return Ok;
}

// Nothing is held between start-up and shut-down: every object frees what it uses.
void GdiplusShutdown(ULONG_PTR) {}

Image::Image(IStream* stream, BOOL) : Stream(stream) {
  if (!Stream) {
    LastResult = InvalidParameter;
    return;
  }
  // Taken before anything else can fail, because the destructor releases the stream even when the
  // picture was refused.
  Stream->AddRef();
  PngReader reader;
  std::uint8_t chunk[4096];
  ULONG got = 0;
  // Reads from the stream's current position until a read yields nothing.
  while (SUCCEEDED(Stream->Read(chunk, sizeof(chunk), &got)) && got > 0) {
    reader.Bytes.insert(reader.Bytes.end(), chunk, chunk + got);
  }
  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The size is tested first, so the comparison stays within the bytes read.
  if (reader.Bytes.size() < 8 || !std::equal(signature, signature + 8, reader.Bytes.begin())) {
    LastResult = UnknownImageFormat;
    return;
  }
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(&PngReader::Read, &reader);
  // Cairo reports failure through the surface's status, not a null pointer, and the failed surface
  // is still handed back to it.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    LastResult = UnknownImageFormat;
    return;
  }
  TargetSurface = s;
}

Image::~Image() {
  if (TargetSurface) cairo_surface_destroy(TargetSurface);
  if (Stream) Stream->Release();
}

UINT Image::GetWidth() const {
  return TargetSurface ? cairo_image_surface_get_width(TargetSurface) : 0;
}
UINT Image::GetHeight() const {
  return TargetSurface ? cairo_image_surface_get_height(TargetSurface) : 0;
}

Graphics::Graphics(HDC hdc) {
  platform::DeviceContext* dc = platform::AsDC(hdc);
  if (!dc) {
    LastResult = InvalidParameter;
    return;
  }
  Cr = platform::CreateCairo(*dc);
  // Edges are jagged until SetSmoothingMode asks for smooth ones.
  cairo_set_antialias(Cr, CAIRO_ANTIALIAS_NONE);
}

Graphics::~Graphics() {
  if (Cr) cairo_destroy(Cr);
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  if (!Cr) return LastResult = InvalidParameter;
  if (mode == SmoothingModeInvalid) return LastResult = InvalidParameter;
  Smoothing = mode;
  // Every other accepted mode turns antialiasing off.
  bool smooth = mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias;
  cairo_set_antialias(Cr, smooth ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_NONE);
  return LastResult = Ok;
}

Status Graphics::Clear(const Color& colour) {
  if (!Cr) return LastResult = InvalidParameter;
  cairo_save(Cr);
  // SOURCE replaces the pixels, alpha included, where the default operator would blend a
  // translucent colour over the old picture. The restore brings the former operator back.
  cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
  SetColour(Cr, colour);
  cairo_paint(Cr);
  cairo_restore(Cr);
  return LastResult = Ok;
}

// Strokes the path the caller has built in Cr; the caller has already checked Cr and pen.
Status Graphics::Stroke(const Pen* pen) {
  Color c;
  pen->GetColor(&c);
  SetColour(Cr, c);
  // Cairo draws nothing at width 0, so a pen without a positive width gets one pixel.
  cairo_set_line_width(Cr, pen->GetWidth() > 0 ? pen->GetWidth() : 1.0);
  cairo_set_line_cap(Cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(Cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(Cr);
  return LastResult = Ok;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (!Cr || !pen) return LastResult = InvalidParameter;
  cairo_move_to(Cr, X(x1), X(y1));
  cairo_line_to(Cr, X(x2), X(y2));
  return Stroke(pen);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
  if (!Cr || !pen || !points || count < 2) return LastResult = InvalidParameter;
  cairo_move_to(Cr, X(points[0].X), X(points[0].Y));
  for (INT i = 1; i < count; ++i) cairo_line_to(Cr, X(points[i].X), X(points[i].Y));
  return Stroke(pen);
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count) {
  if (!points) return LastResult = InvalidParameter;
  auto f = ToFloat(points, count);
  return DrawLines(pen, f.data(), count);
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension) {
  if (!Cr || !pen || !points || count < 0) return LastResult = InvalidParameter;
  // A single point has no segment: nothing is drawn, yet the call succeeds, unlike DrawLines.
  if (count < 2) return LastResult = Ok;
  // Each segment Pi..Pi+1 is a Bezier whose tangents are tension x (Pi+1 - Pi-1), the
  // ends using themselves as outer neighbours.
  auto at = [&](INT i) { return points[i < 0 ? 0 : (i >= count ? count - 1 : i)]; };
  // A Bezier's control points lie a third of the tangent from its ends. With tension 0.5 and x
  // values 0, 30, 60, k is 1/6, and the first segment gets controls at 0 + 30/6 = 5 and 30 - 60/6
  // = 20, before X adds its half.
  const double k = tension / 3.0;
  cairo_move_to(Cr, X(points[0].X), X(points[0].Y));
  for (INT i = 0; i + 1 < count; ++i) {
    PointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    cairo_curve_to(Cr, X(p1.X + k * (p2.X - p0.X)), X(p1.Y + k * (p2.Y - p0.Y)), X(p2.X - k * (p3.X - p1.X)),
                   X(p2.Y - k * (p3.Y - p1.Y)), X(p2.X), X(p2.Y));
  }
  return Stroke(pen);
}

Status Graphics::DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension) {
  if (!points) return LastResult = InvalidParameter;
  auto f = ToFloat(points, count);
  return DrawCurve(pen, f.data(), count, tension);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode) {
  if (!Cr || !brush || !points || count < 0) return LastResult = InvalidParameter;
  // Fewer than three points enclose no area, which counts as success.
  if (count < 3) return LastResult = Ok;
  cairo_move_to(Cr, X(points[0].X), X(points[0].Y));
  for (INT i = 1; i < count; ++i) cairo_line_to(Cr, X(points[i].X), X(points[i].Y));
  cairo_close_path(Cr);
  // Set on every call, since the rule stays in Cr. It makes no difference to a lone rectangle or
  // ellipse filled later.
  cairo_set_fill_rule(Cr, mode == FillModeAlternate ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  SetColour(Cr, brush->Colour());
  cairo_fill(Cr);
  return LastResult = Ok;
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode) {
  if (!points) return LastResult = InvalidParameter;
  auto f = ToFloat(points, count);
  return FillPolygon(brush, f.data(), count, mode);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) {
  if (!Cr || !pen || !points || count < 2) return LastResult = InvalidParameter;
  cairo_move_to(Cr, X(points[0].X), X(points[0].Y));
  for (INT i = 1; i < count; ++i) cairo_line_to(Cr, X(points[i].X), X(points[i].Y));
  // Closing the path joins the last corner like the others; a plain line back to the start would
  // leave two butt ends there.
  cairo_close_path(Cr);
  return Stroke(pen);
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h) {
  if (!Cr || !brush) return LastResult = InvalidParameter;
  // A filled area covers the pixels from x to x + w, edge to edge.
  cairo_rectangle(Cr, x, y, w, h);
  SetColour(Cr, brush->Colour());
  cairo_fill(Cr);
  return LastResult = Ok;
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL w, REAL h) {
  // A zero size would give a scale Cairo cannot invert and put Cr into a lasting error state.
  if (!Cr || !brush || w <= 0 || h <= 0) return LastResult = InvalidParameter;
  cairo_save(Cr);
  // A unit circle is stretched to the box: x = 10 and w = 20 put the centre at 20 with radius 10,
  // covering 10 to 30. The path outlives the restore, which undoes only the transform.
  cairo_translate(Cr, x + w / 2.0, y + h / 2.0);
  cairo_scale(Cr, w / 2.0, h / 2.0);
  cairo_arc(Cr, 0, 0, 1, 0, 6.283185307179586);
  cairo_restore(Cr);
  SetColour(Cr, brush->Colour());
  cairo_fill(Cr);
  return LastResult = Ok;
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h) {
  if (!Cr || !pen || w <= 0 || h <= 0) return LastResult = InvalidParameter;
  cairo_save(Cr);
  cairo_translate(Cr, X(x) + w / 2.0, X(y) + h / 2.0);
  cairo_scale(Cr, w / 2.0, h / 2.0);
  cairo_arc(Cr, 0, 0, 1, 0, 6.283185307179586);
  // Restored before Stroke, or the pen's width would be stretched along with the circle.
  cairo_restore(Cr);
  return Stroke(pen);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL w, REAL h) {
  if (!Cr || !image || !image->Surface() || w <= 0 || h <= 0) return LastResult = InvalidParameter;
  cairo_surface_t* s = image->Surface();
  cairo_save(Cr);
  cairo_rectangle(Cr, x, y, w, h);
  // The padded source below covers the whole plane, so the clip is what keeps the picture inside
  // its rectangle.
  cairo_clip(Cr);
  cairo_translate(Cr, x, y);
  cairo_scale(Cr, w / cairo_image_surface_get_width(s), h / cairo_image_surface_get_height(s));
  // Set after the transform, because Cairo ties a source to the coordinates in force at that
  // moment. A picture 16 wide drawn at w = 32 is scaled by 2.
  cairo_set_source_surface(Cr, s, 0, 0);
  // Filtering at the border repeats the edge pixels instead of mixing in transparency.
  cairo_pattern_set_extend(cairo_get_source(Cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(Cr), CAIRO_FILTER_GOOD);
  cairo_paint(Cr);
  cairo_restore(Cr);
  return LastResult = Ok;
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
  if (!image) return LastResult = InvalidParameter;
  // An image that failed to load measures 0 x 0 and is refused by the other overload.
  return DrawImage(image, REAL(x), REAL(y), REAL(image->GetWidth()), REAL(image->GetHeight()));
}

}  // namespace Gdiplus
