// The window backgrounds: a dark ground with a title strip and the panels the layout puts
// its controls on (the curve and EQ area, the master group, the output columns with
// their routing-matrix insets).
#include <algorithm>

#include "skin_art.h"

namespace veltra::skin {
namespace {

using namespace art;

// Per DPI class, the places of the main window's areas (client pixels).
constexpr double kScale[5] = {1.0, 1.25, 1.5, 1.75, 2.0};
constexpr int kEqX0[5] = {42, 56, 57, 68, 86};
constexpr int kEqStep[5] = {32, 36, 46, 55, 59};
constexpr int kBandNumberY[5] = {258, 332, 406, 463, 536};
constexpr int kBandButtonY[5] = {422, 539, 660, 750, 870};
constexpr int kBandButton[5] = {10, 12, 14, 16, 18};
constexpr int kSelectY[5] = {440, 565, 691, 785, 911};
constexpr int kEqRowY[3][5] = {
    {274, 355, 434, 491, 571}, {293, 378, 464, 524, 609}, {312, 402, 490, 557, 647}};

struct Columns {
  int X0[5], Pitch[5], Width[5], Bottom[5], Count;
  int CellX0[5], CellY0[5], CellRow[5], LabelX0[5], Rows;
  // The stack of the output's own controls: level box, fader, mute, phase, link, delay.
  int BoxX0[5], FaderX0[5], LevelY[5], DelayY[5];
};
constexpr int kBoxWidth[5] = {44, 51, 62, 76, 81};
constexpr int kFaderWidth[5] = {40, 51, 61, 70, 83};
constexpr Columns kColumns[3] = {
    {{52, 50, 78, 87, 71},
     {200, 231, 286, 345, 377},
     {160, 190, 220, 270, 320},
     {667, 857, 1049, 1191, 1384},
     6,
     {70, 70, 100, 118, 106},
     {472, 602, 735, 832, 972},
     {16, 21, 26, 30, 34},
     {90, 90, 124, 145, 140},
     12,
     {150, 168, 211, 250, 275},
     {150, 168, 211, 250, 274},
     {468, 599, 735, 832, 971},
     {648, 833, 1016, 1155, 1340}},
    {{5, 5, 7, 8, 9},
     {126, 144, 180, 216, 234},
     {120, 138, 172, 206, 223},
     {725, 938, 1149, 1314, 1509},
     10,
     {16, 18, 23, 26, 30},
     {472, 602, 735, 835, 972},
     {16, 21, 26, 30, 34},
     {32, 35, 44, 49, 60},
     16,
     {72, 82, 103, 123, 134},
     {70, 79, 100, 119, 130},
     {468, 599, 735, 832, 981},
     {648, 833, 1016, 1155, 1340}},
    {{4, 10, 11, 17, 19},
     {105, 119, 149, 178, 193},
     {100, 115, 143, 172, 186},
     {695, 891, 1090, 1239, 1436},
     12,
     {8, 16, 21, 25, 28},
     {469, 600, 735, 835, 971},
     {14, 18, 22, 25, 29},
     {22, 34, 43, 51, 57},
     16,
     {56, 68, 84, 106, 113},
     {58, 68, 83, 109, 115},
     {469, 600, 735, 835, 971},
     {675, 865, 1059, 1203, 1398}},
};

void Ground(cairo_t* cr, Size size, int title) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, size.Height);
  Rgb top = Mix(kWindow, Rgb{1, 1, 1}, 0.03), bottom = Mix(kWindow, kOutline, 0.25);
  cairo_pattern_add_color_stop_rgb(g, 0, top.R, top.G, top.B);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.R, bottom.G, bottom.B);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // The title strip, with a thin accent line under it.
  TitleStrip(cr, size.Width, title);
  cairo_pattern_t* line = cairo_pattern_create_linear(0, 0, size.Width, 0);
  cairo_pattern_add_color_stop_rgba(line, 0, kAccent.R, kAccent.G, kAccent.B, 0.0);
  cairo_pattern_add_color_stop_rgba(line, 0.5, kAccent.R, kAccent.G, kAccent.B, 0.9);
  cairo_pattern_add_color_stop_rgba(line, 1, kAccent.R, kAccent.G, kAccent.B, 0.0);
  cairo_rectangle(cr, 0, title - 1, size.Width, 1);
  cairo_set_source(cr, line);
  cairo_fill(cr);
  cairo_pattern_destroy(line);
  // The window's own edge.
  cairo_rectangle(cr, 0.5, 0.5, size.Width - 1, size.Height - 1);
  Set(cr, kPanelEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// A faint band behind a row or stack of controls.
void Band(cairo_t* cr, double x, double y, double w, double h, double r) {
  Set(cr, kBand);
  EdgedRoundRect(cr, x, y, w, h, r, kOutline, 0.7);
}

void MainBackground(cairo_t* cr, int layout, int c, Size size) {
  const double d = kScale[c];
  auto px = [d](double v) { return static_cast<int>(v * d); };
  Ground(cr, size, kTitleHeight[c]);
  const int eqLeft = kEqX0[c] - px(3);
  const int eqRight = kEqX0[c] + 31 * kEqStep[c] + px(6);
  const int margin = px(6);
  const int top = kTitleHeight[c] + margin;
  const int eqTop = kBandNumberY[c] - px(3);
  const int eqBottom = kBandButtonY[c] + kBandButton[c] + px(3);
  // The curve view, and under it the EQ rows, sliders and band buttons; nearer the window's edge
  // than the other panels, so that the row labels left of the EQ rows stand clear of the frame.
  const int eqPanelLeft = px(4);
  Panel(cr, eqPanelLeft, top, eqRight - eqPanelLeft, eqTop - top - px(3), 6 * d);
  Panel(cr, eqPanelLeft, eqTop, eqRight - eqPanelLeft, eqBottom - eqTop, 6 * d);
  for (const auto& row : kEqRowY)
    Band(cr, eqLeft, row[c] - px(2), kEqX0[c] + 31 * kEqStep[c] - eqLeft, px(16) + px(4), 2 * d);
  // The master group and the switches right of the EQ area: flat, so the master fader's
  // ground matches it, and starting above the fader's top.
  const int masterTop = kTitleHeight[c] + px(2);
  Panel(cr, eqRight + margin, masterTop, size.Width - eqRight - 2 * margin, eqBottom - masterTop, 6 * d,
        true);
  // The output columns: the routing-matrix inset on the left, the output's control
  // stack on the right.
  const Columns& k = kColumns[layout];
  const int colTop = kSelectY[c] - px(2);
  const int colBottom = std::min(k.Bottom[c] + px(4), size.Height - margin);
  const int cellBottom = std::min(k.CellY0[c] + k.Rows * k.CellRow[c], colBottom - px(4));
  for (int i = 0; i < k.Count; ++i) {
    const int shift = k.Pitch[c] * i;
    const int left = k.X0[c] + shift - px(2);
    const int width = k.Width[c] + px(4);
    if (left + width > size.Width) break;
    Panel(cr, left, colTop, width, colBottom - colTop, 5 * d);
    const int stackLeft = std::min(k.BoxX0[c], k.FaderX0[c]) + shift;
    const int stackRight = std::max(k.BoxX0[c] + kBoxWidth[c], k.FaderX0[c] + kFaderWidth[c]) + shift;
    const int cellLeft = k.CellX0[c] + shift - px(3);
    const int cellRight = std::min(k.LabelX0[c] + px(42), std::min(k.BoxX0[c], k.FaderX0[c]) - px(3)) + shift;
    const int cellTop = k.CellY0[c] - px(3);
    Band(cr, cellLeft, cellTop, cellRight - cellLeft, cellBottom - cellTop, 3 * d);
    for (int r = 1; r < k.Rows; ++r) {
      const double y = k.CellY0[c] + r * k.CellRow[c] - 2 * d + 0.5;
      if (y >= cellBottom - 2) break;
      cairo_move_to(cr, cellLeft + 3, y);
      cairo_line_to(cr, cellRight - 3, y);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.04);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const int stackBottom = std::min(k.DelayY[c] + px(16) + px(3), colBottom - px(3));
    Band(cr, stackLeft - px(3), k.LevelY[c] - px(3), stackRight - stackLeft + px(6),
         stackBottom - k.LevelY[c] + px(3), 3 * d);
  }
}

void FramedGround(cairo_t* cr, Size size, int title, bool flat) {
  Ground(cr, size, title);
  const double m = 6;
  Panel(cr, m, title + m, size.Width - 2 * m, size.Height - title - 2 * m, 6, flat);
}

}  // namespace

void DrawBackground(cairo_t* cr, const Family& family, int dpiClass, Size size) {
  switch (family.Look) {
    case Look::kMainBackground:
      MainBackground(cr, family.State, dpiClass, size);
      break;
    case Look::kMixBackground:
      Ground(cr, size, kTitleHeight[0]);
      break;
    case Look::kStartBackground:
      // Flat, so the logo picture's ground matches it wherever it stands.
      FramedGround(cr, size, 26, true);
      break;
    case Look::kDialogBackground:
    default:
      FramedGround(cr, size, 26, false);
      break;
  }
}

}  // namespace veltra::skin
