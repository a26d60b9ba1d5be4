/*
 * Draws the building blocks that the skin's pictures share: colour arithmetic, outlined round
 * shapes, raised and sunk faces, wells, lamps and panels. RoundRect only adds a path;
 * EdgedRoundRect fills it with whatever source the caller has set, then strokes the edge. Face,
 * Well and Panel therefore set their source first. Colour and line width stay changed on the
 * context afterwards, so callers set their own before they stroke.
 */
#include <algorithm>
#include <cmath>

#include "skin_art.h"

namespace veltra::skin::art {

// Converts hue, saturation and value to RGB. Index 0 gives 5 degrees, about (0.92, 0.40, 0.35),
// and index 12 wraps to the same colour. The index must not be negative, as fmod keeps the sign.
Rgb Hue(int index) {
  // Twelve hues around the wheel, softened for a dark ground.
  const double h = std::fmod(index * 30.0 + 5.0, 360.0) / 60.0;
  const double s = 0.62, v = 0.92;
  const double c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = v - c;
  Rgb out{0, 0, 0};
  switch (static_cast<int>(h)) {
    case 0:
      out = {c, x, 0};
      break;
    case 1:
      out = {x, c, 0};
      break;
    case 2:
      out = {0, c, x};
      break;
    case 3:
      out = {0, x, c};
      break;
    case 4:
      out = {x, 0, c};
      break;
    default:
      out = {c, 0, x};
      break;
  }
  return Rgb{out.R + m, out.G + m, out.B + m};
}

// A t of 0 gives a and 1 gives b; t is not clamped.
Rgb Mix(Rgb a, Rgb b, double t) {
  return Rgb{a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

void Set(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.R, c.G, c.B, alpha);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A 20 by 8 box with r = 6 gets 4, so opposite arcs meet and never overlap.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo_arc would draw a line from the current point, and two boxes in
  // one path would be joined.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void EdgedRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb edge, double alpha) {
  // The half-pixel inset centres the one-pixel stroke on pixel centres, which keeps it sharp and
  // inside the box.
  RoundRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  cairo_fill_preserve(cr);
  Set(cr, edge, alpha);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void Face(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom, bool pressed) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  // A pressed face swaps the two colours, so the light seems to fall into it.
  Rgb a = pressed ? Mix(bottom, kOutline, 0.35) : top;
  Rgb b = pressed ? Mix(top, kOutline, 0.25) : bottom;
  cairo_pattern_add_color_stop_rgb(g, 0, a.R, a.G, a.B);
  cairo_pattern_add_color_stop_rgb(g, 1, b.R, b.G, b.B);
  cairo_set_source(cr, g);
  EdgedRoundRect(cr, x, y, w, h, r, kOutline);
  cairo_pattern_destroy(g);
  // A light rim along the top of a raised face, a shadow inside a sunk one.
  cairo_save(cr);
  // The clip keeps the line off the outline and corners. Of the 2-pixel shadow, which spans y +
  // 0.5 to y + 2.5, only the lower pixel shows.
  RoundRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, std::max(0.0, r - 1));
  cairo_clip(cr);
  if (pressed) {
    Set(cr, kOutline, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x, y + 1.5);
    cairo_line_to(cr, x + w, y + 1.5);
    cairo_stroke(cr);
  } else {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x, y + 1.5);
    cairo_line_to(cr, x + w, y + 1.5);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void Well(cairo_t* cr, double x, double y, double w, double h, double r) {
  Set(cr, kWell);
  EdgedRoundRect(cr, x, y, w, h, r, kOutline);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
  cairo_move_to(cr, x + r, y + h - 0.5);
  cairo_line_to(cr, x + w - r, y + h - 0.5);
  // Uses the line width of 1 that EdgedRoundRect left.
  cairo_stroke(cr);
}

void Lamp(cairo_t* cr, double cx, double cy, double radius, Rgb colour, bool lit) {
  if (lit) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius * 1.6);
    cairo_pattern_add_color_stop_rgba(glow, 0, colour.R, colour.G, colour.B, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.R, colour.G, colour.B, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, cx, cy, radius * 1.6, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  }
  Rgb core = lit ? colour : Mix(colour, kWell, 0.78);
  // The highlight starts 0.3 of a radius up and left of the centre, which makes the lamp look
  // domed.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.3, 0, cx, cy, radius);
  Rgb hi = Mix(core, Rgb{1, 1, 1}, lit ? 0.55 : 0.12);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.R, hi.G, hi.B);
  cairo_pattern_add_color_stop_rgb(g, 1, core.R, core.G, core.B);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  Set(cr, kOutline, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void TitleStrip(cairo_t* cr, double width, double height) {
  cairo_pattern_t* t = cairo_pattern_create_linear(0, 0, 0, height);
  Rgb a = Mix(kWindow, kOutline, 0.45), b = Mix(kWindow, kOutline, 0.2);
  cairo_pattern_add_color_stop_rgb(t, 0, a.R, a.G, a.B);
  cairo_pattern_add_color_stop_rgb(t, 1, b.R, b.G, b.B);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_set_source(cr, t);
  cairo_fill(cr);
  cairo_pattern_destroy(t);
}

void PictureGround(cairo_t* cr, const Family& family) {
  // The drop arrow keeps a transparent ground.
  if (family.Look == Look::kDropArrow) return;
  cairo_set_source_rgb(cr, kWindow.R, kWindow.G, kWindow.B);
  cairo_paint(cr);
}

void Panel(cairo_t* cr, double x, double y, double w, double h, double r, bool flat) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  Rgb top = flat ? kPanel : Mix(kPanel, kWindow, 0.35);
  cairo_pattern_add_color_stop_rgb(g, 0, top.R, top.G, top.B);
  cairo_pattern_add_color_stop_rgb(g, 1, kPanel.R, kPanel.G, kPanel.B);
  cairo_set_source(cr, g);
  EdgedRoundRect(cr, x, y, w, h, r, kPanelEdge);
  cairo_pattern_destroy(g);
}

}  // namespace veltra::skin::art
