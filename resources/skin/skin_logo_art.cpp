// The logo's looks: the SVG rendered on the title strip or the start-up panel.
#include "skin/skin_logo_art.h"

#include <algorithm>

#include "skin_art.h"
#include "skin_vector.h"

namespace veltra::skin {
namespace {

using namespace art;

void Logo(cairo_t* cr, Size s, int c) {
  // On the title strip, whose shading it continues.
  TitleStrip(cr, s.Width, std::max(s.Height, kTitleHeight[c]));
  const double h = s.Height * 0.84;
  RenderLogo(cr, s.Height * 0.12, (s.Height - h) / 2, h * 260.0 / 60.0, h, false);
  // The window's edge, which the picture covers in the top-left corner.
  cairo_move_to(cr, 0.5, s.Height);
  cairo_line_to(cr, 0.5, 0.5);
  cairo_line_to(cr, s.Width, 0.5);
  Set(cr, kPanelEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void StartLogo(cairo_t* cr, Size s) {
  cairo_set_source_rgb(cr, kPanel.R, kPanel.G, kPanel.B);
  cairo_paint(cr);
  const double w = std::min(s.Width * 0.92, s.Height * 0.7 * 260.0 / 60.0), h = w * 60.0 / 260.0;
  RenderLogo(cr, (s.Width - w) / 2, (s.Height - h) / 2, w, h, false);
}

}  // namespace

void RenderLogoPicture(cairo_t* cr, const Family& family, int dpiClass, Size size) {
  PictureGround(cr, family);
  if (family.Look == Look::kLogo)
    Logo(cr, size, dpiClass);
  else
    StartLogo(cr, size);
}

void RenderIcon(cairo_t* cr, Size size) {
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  RenderLogo(cr, 0, 0, size.Width, size.Height, true);
}

}  // namespace veltra::skin
