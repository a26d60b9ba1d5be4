// Aliased GDI drawing hits exactly the pixels the platform does: rectangles exclude their
// right and bottom edges and LineTo leaves out its end point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pixel_fixture.h"
#include "platform/surface_dc.h"

namespace {

// Draws small shapes and compares the pixels with text masks, one character per pixel and a line
// break after each row. Most tests fill a PixelCanvas with kGround, select a pen or brush into its
// context, draw, and then ask for the mask of one colour. Two tests instead open several contexts
// on one cairo surface, so that what a clipped context drew can be read back through one that
// covers the whole surface. A pen or brush that was selected is swapped for another before it is
// deleted, since GDI objects must not be deleted while a context holds them.
constexpr COLORREF kInk = RGB(255, 0, 0);

TEST(GdiDraw, FillRectCoversLeftTopInclusiveRightBottomExclusive) {
  PixelCanvas c(5, 4, kGround);
  HBRUSH ink = CreateSolidBrush(kInk);
  // Right minus left is 3 and bottom minus top is 2, so columns 1 to 3 and rows 1 to 2 take the
  // ink; column 4 and row 3 stay as they were.
  RECT r{1, 1, 4, 3};
  FillRect(c.Dc(), &r, ink);
  DeleteObject(ink);
  EXPECT_EQ(c.Mask(kInk),
            ".....\n"
            ".###.\n"
            ".###.\n"
            ".....\n");
}

TEST(GdiDraw, NullBrushFillsNothing) {
  PixelCanvas c(3, 3, kGround);
  RECT r{0, 0, 3, 3};
  FillRect(c.Dc(), &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  // The mask is of the ground colour, so a pixel painted in whatever other colour would show as a
  // gap.
  EXPECT_EQ(c.Mask(kGround), "###\n###\n###\n");
}

TEST(GdiDraw, FrameRectDrawsTheOneInsideBorder) {
  PixelCanvas c(5, 5, kGround);
  HBRUSH ink = CreateSolidBrush(kInk);
  // The box holds columns 0 to 3 and rows 1 to 4. The border is one pixel wide and drawn with the
  // brush, which leaves columns 1 to 2 of rows 2 to 3 untouched.
  RECT r{0, 1, 4, 5};
  FrameRect(c.Dc(), &r, ink);
  DeleteObject(ink);
  EXPECT_EQ(c.Mask(kInk),
            ".....\n"
            "####.\n"
            "#..#.\n"
            "#..#.\n"
            "####.\n");
}

struct LineCase {
  const char* Name;
  POINT From;
  POINT To;
  const char* Mask;
};

class LineToPixels : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineToPixels, EndPointExcluded) {
  const LineCase& lc = GetParam();
  PixelCanvas c(5, 5, kGround);
  // A pen of width 0 still draws a line one pixel wide.
  HPEN pen = CreatePen(PS_SOLID, 0, kInk);
  HGDIOBJ old = SelectObject(c.Dc(), pen);
  MoveToEx(c.Dc(), lc.From.x, lc.From.y, nullptr);
  LineTo(c.Dc(), lc.To.x, lc.To.y);
  SelectObject(c.Dc(), old);
  DeleteObject(pen);
  EXPECT_EQ(c.Mask(kInk), lc.Mask) << lc.Name;
}

// The pixel left out depends on the direction: between columns 0 and 4, going right paints 0 to 3
// and going left paints 4 to 1. A line of zero length has only its end point and so paints
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineToPixels,
    ::testing::Values(LineCase{"right", {0, 1}, {4, 1}, ".....\n####.\n.....\n.....\n.....\n"},
                      LineCase{"left", {4, 1}, {0, 1}, ".....\n.####\n.....\n.....\n.....\n"},
                      LineCase{"down", {2, 0}, {2, 3}, "..#..\n..#..\n..#..\n.....\n.....\n"},
                      LineCase{"diagonal", {0, 0}, {4, 4}, "#....\n.#...\n..#..\n...#.\n.....\n"},
                      LineCase{"zero length", {2, 2}, {2, 2}, ".....\n.....\n.....\n.....\n.....\n"}));

TEST(GdiDraw, FourLinesCloseAFrameWithoutDoublingCorners) {
  PixelCanvas c(6, 5, kGround);
  HPEN pen = CreatePen(PS_SOLID, 1, kInk);
  SelectObject(c.Dc(), pen);
  MoveToEx(c.Dc(), 1, 0, nullptr);
  // Each line starts on the pixel the one before left out, so the corners close: four lines of 3
  // pixels give the 12 pixels of the frame.
  LineTo(c.Dc(), 4, 0);
  LineTo(c.Dc(), 4, 3);
  LineTo(c.Dc(), 1, 3);
  LineTo(c.Dc(), 1, 0);
  EXPECT_EQ(c.Mask(kInk),
            ".####.\n"
            ".#..#.\n"
            ".#..#.\n"
            ".####.\n"
            "......\n");
  // LineTo moves the current position to its end point even though it does not paint it, so the
  // position is now that of the last line's end, (1, 0).
  POINT previous{};
  MoveToEx(c.Dc(), 0, 0, &previous);
  EXPECT_EQ(previous.x, 1);
  EXPECT_EQ(previous.y, 0);
  SelectObject(c.Dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(GdiDraw, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  PixelCanvas c(5, 5, kGround);
  HPEN pen = CreatePen(PS_SOLID, 0, kInk);
  HBRUSH fill = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(c.Dc(), pen);
  SelectObject(c.Dc(), fill);
  Rectangle(c.Dc(), 0, 0, 4, 4);
  EXPECT_EQ(c.Mask(kInk), "####.\n#..#.\n#..#.\n####.\n.....\n");
  EXPECT_EQ(c.Mask(RGB(0, 0, 255)), ".....\n.##..\n.##..\n.....\n.....\n");
  // This draws over the first rectangle. The fill now reaches columns and rows 0 to 2, over part
  // of the old outline, and stops short of column 3 and row 3.
  SelectObject(c.Dc(), GetStockObject(NULL_PEN));
  Rectangle(c.Dc(), 0, 0, 4, 4);
  EXPECT_EQ(c.Mask(RGB(0, 0, 255)), "###..\n###..\n###..\n.....\n.....\n")
      << "without a pen the fill is one pixel smaller on the right and bottom";
  SelectObject(c.Dc(), GetStockObject(BLACK_PEN));
  SelectObject(c.Dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(fill);
}

// A rectangle (or a rounded one with a flat corner size) paints the pixels whose centres lie in the
// pen's band just inside its box with the pen, those inside the band with the brush, and nothing
// outside the context's clip; mirrored corners draw the same box.
TEST(GdiDraw, SquareCorneredShapesPaintThePixelsWhoseCentresLieInTheBandAndInside) {
  struct Case {
    const char* Name;
    RECT Box;
    int PenWidth;  // -1: no pen
    bool Brush;
    int Corner;  // RoundRect's corner width (height 6), -1 for Rectangle
  };
  const Case cases[] = {
      {"thin pen", {1, 1, 9, 7}, 1, true, -1},
      {"wide pen", {0, 2, 10, 9}, 3, true, -1},
      {"pen fills a thin box", {2, 2, 5, 9}, 2, true, -1},
      {"hollow", {1, 0, 11, 8}, 2, false, -1},
      {"no pen", {2, 1, 9, 8}, -1, true, -1},
      {"mirrored", {9, 7, 1, 1}, 1, true, -1},
      {"past the canvas", {-3, -2, 14, 20}, 2, true, -1},
      {"flat corners", {1, 1, 10, 9}, 2, true, 0},
  };
  constexpr int kW = 12, kH = 10;
  constexpr COLORREF kPen = RGB(255, 0, 0), kBrush = RGB(0, 0, 255), kOld = RGB(9, 9, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    // Used to paint the old colour everywhere and to read the result, because GetPixel through the
    // clipped context gives no colour outside its clip.
    HDC whole = platform::CreateSurfaceDC(surface, POINT{0, 0}, std::vector<RECT>{RECT{0, 0, kW, kH}});
    HBRUSH old = CreateSolidBrush(kOld);
    RECT all{0, 0, kW, kH};
    FillRect(whole, &all, old);
    DeleteObject(old);
    // Clipped to three parts: row 4 left out, and column 6 above it.
    HDC dc = platform::CreateSurfaceDC(
        surface, POINT{0, 0}, std::vector<RECT>{RECT{0, 0, 6, 4}, RECT{7, 0, kW, 4}, RECT{0, 5, kW, kH}});
    HPEN pen = c.PenWidth < 0 ? nullptr : CreatePen(PS_SOLID, c.PenWidth, kPen);
    HBRUSH brush = CreateSolidBrush(kBrush);
    SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
    SelectObject(dc, c.Brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
    const RECT b = c.Box;
    if (c.Corner < 0) {
      ASSERT_TRUE(Rectangle(dc, b.left, b.top, b.right, b.bottom));
    } else {
      ASSERT_TRUE(RoundRect(dc, b.left, b.top, b.right, b.bottom, c.Corner, 6));
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteDC(dc);
    if (pen) DeleteObject(pen);
    DeleteObject(brush);
    // The box in order; without a pen one pixel smaller on the right and bottom.
    const int left = std::min(b.left, b.right), right = std::max(b.left, b.right) - (pen ? 0 : 1);
    const int top = std::min(b.top, b.bottom), bottom = std::max(b.top, b.bottom) - (pen ? 0 : 1);
    // Without a pen the band has no width, so the inside equals the box and no pen pixel is
    // expected.
    const int w = pen ? std::max(1, c.PenWidth) : 0;
    std::string expected, drawn;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Centres lie at halves and the edges at whole numbers, so a centre never falls on an
        // edge. For a box from 1 to 9 the first column in is 1 (1.5) and the last is 8 (8.5).
        const double cx = x + 0.5, cy = y + 0.5;
        const bool inBox = cx >= left && cx <= right && cy >= top && cy <= bottom;
        // When the pen's bands meet, nothing is inside: a box from 2 to 5 with a pen of 2 would
        // need a centre at or above 4 and at or below 3, so the pen takes it all.
        const bool inside = cx >= left + w && cx <= right - w && cy >= top + w && cy <= bottom - w;
        char e = '.';
        // The clip again: whole rows below row 4, rows above it without column 6, and nothing in
        // row 4.
        if (y > 4 || (y < 4 && x != 6)) e = inBox && !inside ? 'p' : (inside && c.Brush ? 'b' : '.');
        expected += e;
        const COLORREF p = GetPixel(whole, x, y);
        // Any other colour, such as an edge blended by antialiasing, becomes '?', which is never
        // expected.
        drawn += p == kPen ? 'p' : (p == kBrush ? 'b' : (p == kOld ? '.' : '?'));
      }
      expected += '\n';
      drawn += '\n';
    }
    EXPECT_EQ(drawn, expected);
    DeleteDC(whole);
    cairo_surface_destroy(surface);
  }
}

TEST(GdiDraw, EllipseStaysInsideItsBox) {
  PixelCanvas c(9, 9, kGround);
  HBRUSH fill = CreateSolidBrush(kInk);
  SelectObject(c.Dc(), GetStockObject(NULL_PEN));
  SelectObject(c.Dc(), fill);
  Ellipse(c.Dc(), 1, 1, 9, 9);
  std::string mask = c.Mask(kInk);
  // Each row of the mask is 9 characters and a line break, so the first 9 are row 0.
  for (int x = 0; x < 9; ++x) EXPECT_EQ(mask[x], '.') << "row 0 is outside the box";
  EXPECT_EQ(c.At(4, 4), kInk) << "the centre is filled";
  EXPECT_EQ(c.At(1, 1), kGround) << "the corners are not";
  SelectObject(c.Dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(fill);
}

TEST(GdiDraw, SurfaceContextDrawsOnlyInsideItsClipAtItsOrigin) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 6, 6);
  HDC dc = platform::CreateSurfaceDC(surface, POINT{2, 2}, std::vector<RECT>{RECT{2, 2, 4, 4}});
  ASSERT_NE(dc, nullptr);
  HBRUSH ink = CreateSolidBrush(kInk);
  // The rectangle is in logical coordinates. With the origin at (2, 2) it spans -8 to 12 on the
  // surface, more than all of it, so only the clip limits the fill.
  RECT all{-10, -10, 10, 10};
  FillRect(dc, &all, ink);
  DeleteObject(ink);
  EXPECT_EQ(GetPixel(dc, 0, 0), kInk);
  EXPECT_EQ(GetPixel(dc, 1, 1), kInk);
  // Logical (2, 2) is surface (4, 4), just past the clip's excluded right and bottom edges.
  EXPECT_EQ(GetPixel(dc, 2, 2), CLR_INVALID) << "outside the clip";
  DeleteDC(dc);
  HDC whole = platform::CreateSurfaceDC(surface, POINT{0, 0}, std::vector<RECT>{RECT{0, 0, 6, 6}});
  int inked = 0;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) inked += GetPixel(whole, x, y) == kInk;
  }
  EXPECT_EQ(inked, 4);
  DeleteDC(whole);
  cairo_surface_destroy(surface);
}

}  // namespace

namespace {

// Black pixels per row inside the frame of a 22 x 20 mono scroll-down control.
std::vector<int> ArrowRows(UINT state) {
  PixelCanvas c(22, 20, RGB(9, 9, 9));
  RECT r{0, 0, 22, 20};
  // A fatal ASSERT cannot be used here, since it returns without a value and this function returns
  // one.
  EXPECT_TRUE(DrawFrameControl(c.Dc(), &r, DFC_SCROLL, state));
  EXPECT_EQ(c.At(0, 0), RGB(0, 0, 0)) << "flat mono frame";
  EXPECT_EQ(c.At(2, 2), RGB(255, 255, 255)) << "mono face";
  std::vector<int> rows;
  // The outermost pixels are skipped so that the black frame is not counted. Entry i of the result
  // is therefore canvas row i + 1.
  for (int y = 1; y < 19; ++y) {
    int n = 0;
    for (int x = 1; x < 21; ++x) n += c.At(x, y) == RGB(0, 0, 0);
    rows.push_back(n);
  }
  return rows;
}

TEST(FrameControl, FlatMonoScrollDownArrowPointsDownAndMovesWhenPushed) {
  std::vector<int> rows = ArrowRows(DFCS_SCROLLDOWN | DFCS_FLAT | DFCS_MONO);
  int first = -1, last = -1;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    if (rows[i] > 0) {
      if (first < 0) first = i;
      last = i;
    }
  }
  // Stops here when no black was found, as first would then be -1 and is used as an index below.
  ASSERT_GE(first, 0);
  EXPECT_GT(rows[first], rows[last]) << "wide at the top, a point at the bottom";
  std::vector<int> pushed = ArrowRows(DFCS_SCROLLDOWN | DFCS_FLAT | DFCS_MONO | DFCS_PUSHED);
  EXPECT_EQ(pushed[first + 1], rows[first]) << "pushed draws one pixel lower";
}

}  // namespace

namespace {

TEST(GdiDraw, FarOffShapesDrawOnlyTheirVisiblePart) {
  PixelCanvas c(4, 4, kGround);
  HBRUSH ink = CreateSolidBrush(kInk);
  SelectObject(c.Dc(), GetStockObject(NULL_PEN));
  SelectObject(c.Dc(), ink);
  ASSERT_TRUE(Ellipse(c.Dc(), -1000000000, -1000000000, 1000000000, 1000000000));
  EXPECT_EQ(c.Mask(kInk), "####\n####\n####\n####\n");
  // The width is 4000000000, more than a signed 32-bit number holds, though each edge fits in one.
  RECT huge{-2000000000, -2000000000, 2000000000, 2000000000};
  HBRUSH ground = CreateSolidBrush(kGround);
  FillRect(c.Dc(), &huge, ground);
  // The canvas was all ink before, so a full mask of the ground colour shows that the fill reached
  // every pixel.
  EXPECT_EQ(c.Mask(kGround), "####\n####\n####\n####\n");
  SelectObject(c.Dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(c.Dc(), GetStockObject(BLACK_PEN));
  DeleteObject(ink);
  DeleteObject(ground);
}

}  // namespace
