/*
 * Composes a picture of the main window for one DPI class and writes it as a PNG.
 * WriteLayoutPreview picks a Layout table, makes a surface the size of its background and paints
 * back to front, so the background has to come first and a fader's thumb after its strip. The
 * places of the EQ, master and window controls come from PlacesOf, those of the output columns
 * from the tables here. The control states are samples worked out from the loop counters, which
 * puts on and off pictures side by side.
 */
#include "layout_preview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "skin/skin_painter.h"
#include "skin/skin_table.h"
#include "ui/control_places.h"

namespace {

// Indexed by DPI class; scales the sizes that no table fixes per class. A box 16 pixels high
// becomes 16, 20, 24, 28 and 32.
constexpr double kScale[5] = {1.0, 1.25, 1.5, 1.75, 2.0};

// Arrays are indexed by DPI class, and x places are those of output 0; output i adds Pitch x i.
// The column places repeat the numbers of ui/column_places.cpp, whose functions look up the
// screen's class and cannot be asked for another one, so a place moved there has to be moved here
// too.
struct Layout {
  int Background[5];
  int Channel[5], ChannelSelected[5];
  int Pitch[5], SelectX0[5], SelectY[5];
  int BoxX0[5], LevelY[5], MuteY[5], PhaseY[5], LinkY[5], DelayY[5];
  int FaderX0[5], FaderY[5];
  int CellX0[5], CellY0[5], CellRow[5], Rows, Count;
  int HeaderPitch[5];
};

// Filled by position, so the rows must keep the order of the members: two swapped arrays would
// still compile. At class 0 the level box of output 5 starts at 150 + 200 x 5 = 1150.
constexpr Layout kSix{{680, 747, 748, 751, 749},
                      {682, 695, 704, 733, 682},
                      {681, 694, 703, 732, 681},
                      {200, 231, 286, 345, 377},
                      {52, 50, 78, 87, 71},
                      {440, 565, 691, 785, 911},
                      {150, 168, 211, 250, 275},
                      {468, 599, 735, 832, 971},
                      {588, 755, 923, 1047, 1220},
                      {608, 781, 954, 1083, 1260},
                      {628, 807, 985, 1119, 1300},
                      {648, 833, 1016, 1155, 1340},
                      {150, 168, 211, 250, 274},
                      {488, 625, 766, 868, 1012},
                      {70, 70, 100, 118, 106},
                      {472, 602, 735, 832, 972},
                      {16, 21, 26, 30, 34},
                      12,
                      6,
                      {35, 46, 57, 66, 78}};
// Sixteen matrix rows under twelve columns. At class 0 the last column's boxes start at 56 + 105 x
// 11 = 1211 and the last row's cells at 469 + 14 x 15 = 679.
constexpr Layout kTwelve{{151, 457, 426, 601, 750},
                         {263, 507, 508, 515, 515},
                         {261, 503, 504, 513, 513},
                         {105, 119, 149, 178, 193},
                         {4, 10, 11, 17, 19},
                         {440, 565, 691, 785, 911},
                         {56, 68, 84, 106, 113},
                         {469, 600, 735, 835, 971},
                         {597, 763, 927, 1065, 1239},
                         {623, 797, 971, 1111, 1292},
                         {649, 831, 1015, 1157, 1345},
                         {675, 865, 1059, 1203, 1398},
                         {58, 68, 83, 109, 115},
                         {493, 629, 768, 878, 1021},
                         {8, 16, 21, 25, 28},
                         {469, 600, 735, 835, 971},
                         {14, 18, 22, 25, 29},
                         16,
                         12,
                         {16, 21, 26, 31, 35}};
constexpr int kBoxWidth[5] = {44, 51, 62, 76, 81};
// The first index is the output, the second the DPI class.
constexpr int kOverlayOn[12][5] = {
    {248, 323, 707, 626, 325}, {250, 326, 716, 627, 328}, {251, 329, 717, 628, 331},
    {252, 332, 718, 629, 334}, {253, 335, 719, 630, 337}, {254, 338, 720, 631, 340},
    {255, 341, 721, 632, 343}, {256, 344, 722, 633, 346}, {440, 441, 723, 634, 443},
    {444, 445, 724, 635, 447}, {448, 449, 711, 636, 451}, {452, 453, 714, 637, 455}};
constexpr int kLinkGroup[5] = {240, 461, 476, 647, 519};
constexpr int kLinkNone[5] = {268, 460, 475, 646, 518};
constexpr int kMuteOn[5] = {165, 364, 501, 668, 531}, kMuteOff[5] = {167, 365, 502, 669, 532};
constexpr int kPhase[5] = {229, 511, 512, 671, 534};
constexpr int kCellOn[5] = {238, 366, 367, 664, 368}, kCellOff[5] = {239, 372, 373, 666, 374};
constexpr int kBandActive[5] = {177, 317, 318, 604, 319};
constexpr int kOverlayOff[5] = {249, 347, 727, 638, 349};
constexpr int kUsb[5] = {193, 432, 433, 661, 434};
constexpr int kLogo[5] = {685, 696, 728, 734, 745};
constexpr int kClose[5] = {275, 390, 391, 610, 392};
constexpr int kMinimise[5] = {277, 402, 403, 614, 404};

// Draws bitmap id with its top-left at (x, y), stretched to w x h when they are given.
void Put(cairo_t* cr, int id, double x, double y, double w = 0, double h = 0) {
  // A picture that cannot be painted leaves a gap in the preview; it does not make
  // WriteLayoutPreview fail.
  const platform::ImageData* image = veltra::skin::PaintBitmap(id);
  if (!image) return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image->Width, image->Height);
  auto* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  // Copied row by row because cairo sets the stride, in bytes, while the source rows lie Width
  // pixels apart.
  for (int row = 0; row < image->Height; ++row)
    std::copy_n(&image->Pixels[static_cast<size_t>(row) * image->Width], image->Width,
                reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(row) * stride));
  // Cairo has to be told that the pixels were written behind its back before the surface is used
  // as a source.
  cairo_surface_mark_dirty(s);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Scaling after the translation keeps (x, y) as the fixed corner. With either size left at 0 the
  // picture keeps its own size.
  if (w > 0 && h > 0) cairo_scale(cr, w / image->Width, h / image->Height);
  cairo_set_source_surface(cr, s, 0, 0);
  // Takes the nearest source pixel when stretching, so edges are not blurred. The filter belongs
  // to the source pattern and must be set after the source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

// Callers lay out by this recorded size while Put draws the image's own, so a picture fills its
// place only where the two agree.
veltra::skin::Size SizeOf(int id) {
  return veltra::skin::FindBitmap(id).Size;
}

// An edit box: the edit brush with a thin frame.
void Box(cairo_t* cr, double x, double y, double w, double h) {
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source_rgb(cr, 63 / 255.0, 63 / 255.0, 70 / 255.0);
  cairo_fill(cr);
}

// A fader: start part above the thumb's middle, end part below, the thumb over it.
void Fader(cairo_t* cr, int start, int end, int thumb, double x, double y, double fraction, int offset) {
  const veltra::skin::Size strip = SizeOf(start), t = SizeOf(thumb);
  // The thumb keeps 8 pixels from either end of the strip. With a strip 200 high and a thumb 20
  // high, travel is 164; fraction 0.5 puts the thumb 90 below y and the split at 100.
  const double travel = strip.Height - 16 - t.Height;
  const double top = y + 8 + travel * fraction;
  const double split = top + t.Height / 2.0 - y;
  // Both parts are drawn whole at the same origin and clipped to their side of the split, so their
  // artwork stays aligned. Each clip needs its own save and restore, as clips only ever shrink.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, strip.Width, split);
  cairo_clip(cr);
  Put(cr, start, x, y);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_rectangle(cr, x, y + split, strip.Width, strip.Height - split);
  cairo_clip(cr);
  Put(cr, end, x, y);
  cairo_restore(cr);
  Put(cr, thumb, x + offset, top);
}

}  // namespace

// The class c must be 0 to 4: PlacesOf clamps it, but the tables here are indexed directly. A
// layout other than 0 gives the twelve-output window.
bool WriteLayoutPreview(int layout, int c, const std::filesystem::path& path) {
  const Layout& k = layout == 0 ? kSix : kTwelve;
  const veltra::skin::Size size = SizeOf(k.Background[c]);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.Width, size.Height);
  cairo_t* cr = cairo_create(surface);
  const double d = kScale[c];
  const DpiPlaces& p = PlacesOf(c);
  Put(cr, k.Background[c], 0, 0);
  Put(cr, kLogo[c], 0, 0);
  Put(cr, kMinimise[c], p.WindowButtons.MinimizeX, 4 * d);
  Put(cr, kClose[c], p.WindowButtons.CloseX, 4 * d);
  // The EQ area: boxes, sliders at a rising curve, band buttons.
  const veltra::skin::Size channel = SizeOf(p.EqSliders.ChannelBitmap);
  for (int b = 0; b < 31; ++b) {
    for (int y : {p.Eq.FreqY, p.Eq.QY, p.Eq.GainY})
      Box(cr, p.Eq.X0 + b * p.Eq.Step, y, p.Eq.BoxWidth, 16 * d);
    // Swings between about 0.15 and 0.85, so the thumbs stay inside their travel: band 0 stands at
    // 0.5, band 8 near 0.15 and band 24 near 0.85.
    const double fraction = 0.5 - 0.35 * std::sin(b / 5.0);
    // The same bitmap serves as both parts, so no split shows. The thumb is centred from the two
    // picture widths.
    Fader(cr, p.EqSliders.ChannelBitmap, p.EqSliders.ChannelBitmap, p.EqSliders.ThumbBitmap,
          p.EqSliders.X0 + b * channel.Width, p.EqSliders.Y, fraction,
          (channel.Width - SizeOf(p.EqSliders.ThumbBitmap).Width) / 2);
    Put(cr, b % 4 == 0 ? p.BandButtons.Bitmap : kBandActive[c], p.BandButtons.X0 + b * p.BandButtons.Pitch,
        p.BandButtons.Y);
  }
  // The master group.
  Fader(cr, p.Master.StartBitmap, p.Master.EndBitmap, p.Master.ThumbBitmap, p.Master.SliderX,
        p.Master.SliderY, 0.2, 1);
  Box(cr, p.Master.BoxX, p.Master.BoxY, p.Master.BoxWidth, 16 * d);
  Put(cr, kMuteOff[c], p.Master.BoxX, p.Master.BoxY + p.Master.Dy, p.Master.BoxWidth, 16 * d);
  // Two row steps above the level box, at class 0 79 - 2 x 38 = 3. The caption row between them is
  // left undrawn.
  Put(cr, kUsb[c], p.Master.BoxX, p.Master.BoxY - 2 * p.Master.Dy);
  Put(cr, kCellOff[c], p.HiLevelMixSwitch.x, p.HiLevelMixSwitch.y, 12 * d, 12 * d);
  // The curve overlay toggles.
  for (int i = 0; i < 12; ++i)
    Put(cr, i % 3 == 1 ? kOverlayOff[c] : kOverlayOn[i][c], std::max(5, static_cast<int>(5 * d)),
        48 * d + k.HeaderPitch[c] * i);
  // The output columns.
  const veltra::skin::Size select = SizeOf(k.Channel[c]);
  for (int i = 0; i < k.Count; ++i) {
    const int dx = k.Pitch[c] * i;
    // The selected picture is stretched to the size of the unselected one, so all columns match.
    Put(cr, i == 0 ? k.ChannelSelected[c] : k.Channel[c], k.SelectX0[c] + dx, k.SelectY[c], select.Width,
        select.Height);
    Box(cr, k.BoxX0[c] + dx, k.LevelY[c], kBoxWidth[c], 16 * d);
    Fader(cr, p.LevelSliders.StartBitmap, p.LevelSliders.EndBitmap, p.LevelSliders.ThumbBitmap,
          k.FaderX0[c] + dx, k.FaderY[c], 0.15 * (i % 4), p.LevelSliders.ThumbOffset);
    Put(cr, i == 2 ? kMuteOn[c] : kMuteOff[c], k.BoxX0[c] + dx, k.MuteY[c], kBoxWidth[c], 16 * d);
    Put(cr, kPhase[c], k.BoxX0[c] + dx, k.PhaseY[c], kBoxWidth[c], 16 * d);
    Put(cr, i < 2 ? kLinkGroup[c] : kLinkNone[c], k.BoxX0[c] + dx, k.LinkY[c], kBoxWidth[c], 16 * d);
    Box(cr, k.BoxX0[c] + dx, k.DelayY[c], kBoxWidth[c], 16 * d);
    // Marks two diagonals of cells: column 0 has rows 0 and 6 on. In the twelve-output layout
    // columns 10 and 11 have one each, since i + 6 passes the last row, 15.
    for (int r = 0; r < k.Rows; ++r)
      Put(cr, (r == i || r == i + 6) ? kCellOn[c] : kCellOff[c], k.CellX0[c] + dx,
          k.CellY0[c] + r * k.CellRow[c], 12 * d, 12 * d);
  }
  cairo_destroy(cr);
  // Cairo reports a surface it could not create through this status as well, so one check covers
  // creation and writing.
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}
