// The skin's drawing: each look of the table drawn with Cairo at the exact pixel size of
// its DPI class, as vector geometry (no picture is scaled from another).
#pragma once

#include <cairo.h>

#include "skin/skin_table.h"

namespace veltra::skin {

// Draws the picture onto `cr`, whose surface is exactly `size`.
void DrawPicture(cairo_t* cr, const Family& family, int dpiClass, Size size);
// The logo's pictures (looks kLogo and kStartLogo, over their ground) and the application
// icon, as the build rendered them from the SVG source (skin_logo_stored.cpp).
void DrawLogo(cairo_t* cr, const Family& family, int dpiClass);
void DrawIcon(cairo_t* cr);

// Pieces the looks share (skin_art_common.cpp).
namespace art {
struct Rgb {
  double R, G, B;
};
constexpr Rgb FromBytes(int r, int g, int b) {
  return Rgb{r / 255.0, g / 255.0, b / 255.0};
}
constexpr Rgb kWindow = FromBytes(45, 45, 48);
constexpr Rgb kEdit = FromBytes(63, 63, 70);
constexpr Rgb kPanel = FromBytes(35, 35, 39);
constexpr Rgb kPanelEdge = FromBytes(70, 70, 78);
constexpr Rgb kWell = FromBytes(24, 24, 27);
constexpr Rgb kFaceTop = FromBytes(82, 82, 90);
constexpr Rgb kFaceBottom = FromBytes(56, 56, 62);
constexpr Rgb kOutline = FromBytes(20, 20, 23);
constexpr Rgb kAccent = FromBytes(0, 122, 204);
constexpr Rgb kLit = FromBytes(64, 206, 120);
constexpr Rgb kAmber = FromBytes(240, 172, 44);
constexpr Rgb kAlert = FromBytes(222, 62, 62);
constexpr Rgb kGlyph = FromBytes(200, 200, 206);
// The ground of the bands that hold a row or stack of controls on a panel.
constexpr Rgb kBand = FromBytes(30, 30, 33);
// The height of the title strip by DPI class.
constexpr int kTitleHeight[5] = {32, 41, 50, 56, 66};

// One of the twelve channel hues.
Rgb Hue(int index);
Rgb Mix(Rgb a, Rgb b, double t);
void Set(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A rounded rectangle filled with the current source and edged by a line of one pixel in the
// colour, both on the pixel grid.
void EdgedRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb edge,
                    double alpha = 1.0);
// A raised (or, pressed, sunk) face with an outline, filled top to bottom.
void Face(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom, bool pressed);
// A recessed well.
void Well(cairo_t* cr, double x, double y, double w, double h, double r);
// A round lamp, lit or dark.
void Lamp(cairo_t* cr, double cx, double cy, double radius, Rgb colour, bool lit);
// A panel with a soft edge; flat: one colour, no shading.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, bool flat = false);
// The title strip's shading over rows 0 .. height.
void TitleStrip(cairo_t* cr, double width, double height);
// The window's ground that every picture but the drop arrow sits on first; rounded corners
// show it.
void PictureGround(cairo_t* cr, const Family& family);
}  // namespace art

}  // namespace veltra::skin
