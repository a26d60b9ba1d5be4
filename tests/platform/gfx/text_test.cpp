// GDI text: cell placement, alignment, extents, background modes and the CJK faces.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "pixel_fixture.h"
#include "test_support/test_seams.h"

namespace {

// Draws short texts into small canvases and judges them by the pixels found there or by what the
// measuring calls return. The cell tests set this red as the text background, so the filled cell
// behind the glyphs can be found by exact colour with Bounds, while white or near-white ink shows
// up as anything that is not the ground. Fonts are selected into a canvas's context, used,
// replaced by a stock font and then deleted, and that order holds through all the tests.
constexpr COLORREF kBack = RGB(255, 0, 0);

// A half-open rectangle that starts inside out: the huge Left and Top lose the first std::min and
// the -1 of Right and Bottom loses the first std::max. A single hit at (5, 3) gives 5, 3, 6, 4, so
// Right - Left is the width without a correction.
struct Box {
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
  // A hit stores x + 1, which is at least 1, so a negative Right can only be the starting value.
  bool Empty() const { return Right < 0; }
};

// The bounding box of the pixels that are exactly `colour` (or, with `notGround`, of
// every pixel that differs from the ground).
Box Bounds(const PixelCanvas& c, int w, int h, COLORREF colour, bool notGround = false) {
  Box b;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      COLORREF p = c.At(x, y);
      // With notGround set, colour is not looked at, so callers may pass anything for it. Smoothed
      // edge pixels count in that mode, but not in the exact-colour mode.
      if (notGround ? p != kGround : p == colour) {
        b.Left = std::min(b.Left, x);
        b.Top = std::min(b.Top, y);
        // The far edges lie one past the last hit, as in a RECT. Hits in columns 10 to 25 give
        // Left 10 and Right 26, a width of 16.
        b.Right = std::max(b.Right, x + 1);
        b.Bottom = std::max(b.Bottom, y + 1);
      }
    }
  }
  return b;
}

// A positive height asks for the cell height, a negative one for the em height. The caller owns
// the font and must select another into the context before deleting it.
HFONT Font(int height, const wchar_t* face = L"黑体") {
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, face);
}

// A fixture that gives its test a new 120 x 40 canvas filled with the ground colour and looks
// after one font, so that a test can return early from an ASSERT and still have its font deleted.
class TextCanvas : public ::testing::Test {
 protected:
  static constexpr int W = 120, H = 40;
  TextCanvas() : Canvas(W, H, kGround) {}
  // Takes over the font, which the destructor deletes. One slot holds it, so a test calls this
  // once; a test that needs several fonts selects and deletes them itself.
  void Use(HFONT f) {
    UsedFont = f;
    SelectObject(Canvas.Dc(), f);
  }
  ~TextCanvas() override {
    // The stock font goes in first because GDI does not allow a font to be deleted while a context
    // has it selected. Canvas is a member, so its context still exists while this body runs.
    SelectObject(Canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(UsedFont);
  }
  PixelCanvas Canvas;
  HFONT UsedFont = nullptr;
};

// The same call is tried with both signs of height. The fonts are made and deleted in the test
// itself, because the fixture keeps just one.
TEST_F(TextCanvas, PositiveHeightIsTheCellNegativeTheEm) {
  for (int h : {12, 16, 20}) {
    HFONT f = Font(h);
    SelectObject(Canvas.Dc(), f);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(Canvas.Dc(), &tm));
    EXPECT_EQ(tm.tmHeight, h) << "cell height " << h;
    // The cell is split at the baseline into ascent and descent with nothing left over. Internal
    // leading is part of the ascent and must not be added again.
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    SelectObject(Canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(f);
  }
  HFONT em = Font(-16);
  SelectObject(Canvas.Dc(), em);
  TEXTMETRICW tm{};
  GetTextMetricsW(Canvas.Dc(), &tm);
  EXPECT_GT(tm.tmHeight, 16) << "an em of 16 has a taller cell (internal leading)";
  // The internal leading is what the cell has beyond the em: a cell of 19 for an em of 16 would
  // have to report 3.
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 16);
  SelectObject(Canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
  DeleteObject(em);
}

TEST_F(TextCanvas, CentredTextCellLandsCentredWithinAPixel) {
  Use(Font(16));
  // Opaque mode fills the whole text cell with the background colour, and that filled cell is what
  // is measured below.
  SetBkMode(Canvas.Dc(), OPAQUE);
  SetBkColor(Canvas.Dc(), kBack);
  SetTextColor(Canvas.Dc(), RGB(255, 255, 255));
  // The rectangle is 32 high and the cell 16, so 16 spare rows are shared out: the ideal cell runs
  // from 4 + 8 = 12 to 28.
  RECT r{10, 4, 110, 36};
  DrawTextW(Canvas.Dc(), L"HOH", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  Box cell = Bounds(Canvas, W, H, kBack);
  ASSERT_FALSE(cell.Empty());
  // Sums of edges are compared instead of centres, which avoids halves. The target here is 10 +
  // 110 = 120, and a sum that is off by 2 means a centre that is off by one pixel.
  EXPECT_LE(std::abs((cell.Left + cell.Right) - (r.left + r.right)), 2) << "horizontal centre";
  EXPECT_LE(std::abs((cell.Top + cell.Bottom) - (r.top + r.bottom)), 2) << "vertical centre";
  EXPECT_EQ(cell.Bottom - cell.Top, 16);
  SIZE extent{};
  GetTextExtentPoint32W(Canvas.Dc(), L"HOH", 3, &extent);
  EXPECT_EQ(cell.Right - cell.Left, extent.cx) << "the extent is what DrawText lays out";
  Box ink = Bounds(Canvas, W, H, 0, true);
  EXPECT_LE(std::abs((ink.Left + ink.Right) - (r.left + r.right)), 3) << "the letters themselves are centred";
}

// The background mode is not set here, so the test relies on the context starting out opaque;
// without the filled cell there would be no red edge to find.
TEST_F(TextCanvas, LeftAndRightAlignToTheRectangleEdges) {
  Use(Font(14));
  SetBkColor(Canvas.Dc(), kBack);
  RECT r{10, 0, 100, 20};
  DrawTextW(Canvas.Dc(), L"Q值", -1, &r, DT_VCENTER | DT_SINGLELINE);
  Box left = Bounds(Canvas, W, H, kBack);
  EXPECT_EQ(left.Left, 10);
  // The first text must be wiped away before the second is drawn. Otherwise Bounds would span both
  // cells and its edges would mix the two alignments.
  RECT wipe{0, 0, W, H};
  HBRUSH ground = CreateSolidBrush(kGround);
  FillRect(Canvas.Dc(), &wipe, ground);
  DeleteObject(ground);
  DrawTextW(Canvas.Dc(), L"Q值", -1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  // Both Right and the rectangle's right side are exclusive, so they match exactly at 100: the
  // last red column is 99.
  EXPECT_EQ(Bounds(Canvas, W, H, kBack).Right, 100);
}

TEST_F(TextCanvas, TextIsClippedToTheRectangleUnlessNoClip) {
  Use(Font(16));
  SetBkColor(Canvas.Dc(), kBack);
  // The rectangle is 20 pixels wide, far too narrow for ten letters of this font, so the cell is
  // cut at exactly 30.
  RECT r{10, 0, 30, 20};
  DrawTextW(Canvas.Dc(), L"ABCDEFGHIJ", -1, &r, DT_VCENTER | DT_SINGLELINE);
  EXPECT_EQ(Bounds(Canvas, W, H, kBack).Right, 30);
  // The second rectangle lies below the first, in rows 20 to 40. Bounds still looks at the whole
  // canvas, but the first text was shown to end at 30, so red beyond that must come from this one.
  RECT nc{10, 20, 30, 40};
  DrawTextW(Canvas.Dc(), L"ABCDEFGHIJ", -1, &nc, DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Bounds(Canvas, W, H, kBack).Right, 30);
}

// DT_NOCLIP is set together with the ellipsis, so clipping cannot hide a line that was left too
// long. A right edge within 60 then shows that the text itself was shortened.
TEST_F(TextCanvas, EndEllipsisFitsTheRectangle) {
  Use(Font(16));
  SetBkColor(Canvas.Dc(), kBack);
  RECT r{0, 0, 60, 20};
  DrawTextW(Canvas.Dc(), L"Butterworth Bessel", -1, &r,
            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP);
  Box cell = Bounds(Canvas, W, H, kBack);
  EXPECT_LE(cell.Right, 60);
  // The lower limit makes sure the line still fills more than half of the 60 pixels and was not
  // cut down to almost nothing.
  EXPECT_GT(cell.Right, 30);
}

TEST_F(TextCanvas, TransparentModeLeavesTheBackground) {
  Use(Font(16));
  SetBkColor(Canvas.Dc(), kBack);
  SetBkMode(Canvas.Dc(), TRANSPARENT);
  SetTextColor(Canvas.Dc(), RGB(254, 254, 254));
  TextOutW(Canvas.Dc(), 5, 5, L"静音", 2);
  // Red is set as the background colour, so red anywhere would mean the cell was filled in spite
  // of the transparent mode. The next check rules out the trivial pass in which nothing was drawn
  // at all.
  EXPECT_TRUE(Bounds(Canvas, W, H, kBack).Empty());
  EXPECT_FALSE(Bounds(Canvas, W, H, 0, true).Empty()) << "the text is drawn";
}

TEST_F(TextCanvas, TextOutPutsTheCellTopLeftAtThePoint) {
  Use(Font(12));
  SetBkColor(Canvas.Dc(), kBack);
  TextOutW(Canvas.Dc(), 7, 9, L"20K", -1);
  Box cell = Bounds(Canvas, W, H, kBack);
  EXPECT_EQ(cell.Left, 7);
  EXPECT_EQ(cell.Top, 9);
  // The point is the top left corner of the cell, not the baseline: starting at 9, a cell of 12
  // ends at 21.
  EXPECT_EQ(cell.Bottom, 21);
}

TEST_F(TextCanvas, ChineseFacesDrawRealGlyphs) {
  // Two different characters must draw differently: a face without them would draw the
  // same missing-glyph box twice.
  for (const wchar_t* face : {L"黑体", L"宋体", L"MS Shell Dlg"}) {
    // The two characters go to the same point of two equal canvases in the same font, so a
    // difference between the masks can come only from the glyphs.
    PixelCanvas a(24, 24, kGround), b(24, 24, kGround);
    HFONT f = Font(-18, face);
    for (PixelCanvas* c : {&a, &b}) {
      SelectObject(c->Dc(), f);
      SetBkMode(c->Dc(), TRANSPARENT);
      SetTextColor(c->Dc(), RGB(255, 255, 255));
    }
    TextOutW(a.Dc(), 2, 2, L"中", 1);
    TextOutW(b.Dc(), 2, 2, L"文", 1);
    EXPECT_NE(a.Mask(kGround), b.Mask(kGround)) << "face " << static_cast<int>(face[0]);
    SIZE s{};
    GetTextExtentPoint32W(a.Dc(), L"中文", 2, &s);
    // The height of -18 sets the em to 18, so two characters of one em each measure 36, give or
    // take 2 for rounding.
    EXPECT_NEAR(s.cx, 36, 2) << "CJK characters are one em wide";
    // The font is selected into both contexts, so both must let go of it before it is deleted.
    for (PixelCanvas* c : {&a, &b}) SelectObject(c->Dc(), GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(f);
  }
}

TEST_F(TextCanvas, CalcRectMeasuresWithoutDrawing) {
  Use(Font(16));
  SetBkColor(Canvas.Dc(), kBack);
  // The rectangle starts empty, so the bottom and right checked below must have been written by
  // the call.
  RECT r{0, 0, 0, 0};
  int h = DrawTextW(Canvas.Dc(), L"one\ntwo", -1, &r, DT_CALCRECT);
  // The line break makes two lines of 16 each, and the returned height equals the new bottom
  // because the rectangle starts at 0.
  EXPECT_EQ(h, 32);
  EXPECT_EQ(r.bottom, 32);
  EXPECT_GT(r.right, 0);
  EXPECT_TRUE(Bounds(Canvas, W, H, kBack).Empty());
}

// Fonts of one face are resolved once and shared: each font made, in any order and made again,
// still draws with its own size, lines and smoothing.
TEST(SharedFonts, FontsOfOneFaceKeepTheirOwnSizeLinesAndSmoothingInAnyOrder) {
  struct Case {
    const char* Name;
    int Height;
    bool Underline;
    bool StrikeOut;
    bool Aliased;
  };
  // The order matters: plain fonts come back after underlined, struck out and aliased ones of the
  // same size, and sizes alternate, so a setting that leaked from one font into the shared face
  // would show in a later case.
  static constexpr Case kCases[] = {
      {"plain 16", 16, false, false, false},       {"plain 24", 24, false, false, false},
      {"underlined 16", 16, true, false, false},   {"struck out 16", 16, false, true, false},
      {"aliased 16", 16, false, false, true},      {"plain 16 again", 16, false, false, false},
      {"underlined 24", 24, true, false, false},   {"aliased 24", 24, false, false, true},
      {"plain 24 again", 24, false, false, false},
  };
  constexpr COLORREF kInk = RGB(255, 255, 255);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Name);
    PixelCanvas canvas(80, 40, kGround);
    HFONT font = CreateFontW(c.Height, 0, 0, 0, FW_NORMAL, FALSE, c.Underline, c.StrikeOut, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             c.Aliased ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY, FF_SWISS, L"黑体");
    SelectObject(canvas.Dc(), font);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    SetTextColor(canvas.Dc(), kInk);
    TextOutW(canvas.Dc(), 2, 2, L"静音", 2);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.Dc(), &tm);
    SIZE extent{};
    GetTextExtentPoint32W(canvas.Dc(), L"静音", 2, &extent);
    EXPECT_EQ(tm.tmHeight, c.Height);
    // A line is a row of ink over the text's whole width.
    const auto lineAt = [&](int y) {
      // The scan begins at the x where the text was drawn and covers its measured width. One pixel
      // that is not full ink ends it, so glyph strokes with gaps between them do not pass for a
      // line.
      for (int x = 2; x < 2 + extent.cx; ++x)
        if (canvas.At(x, y) != kInk) return false;
      return true;
    };
    // The text starts at y = 2, so the baseline is at 2 + ascent and the underline is looked for
    // one row below it. With an ascent of 14 that is row 17.
    EXPECT_EQ(lineAt(2 + tm.tmAscent + 1), c.Underline) << "underline";
    // The strike-out is looked for a third of the ascent above the baseline, in integer division:
    // with an ascent of 14 that is row 2 + 14 - 4 = 12.
    EXPECT_EQ(lineAt(2 + tm.tmAscent - tm.tmAscent / 3), c.StrikeOut) << "strike-out";
    int partial = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) partial += canvas.At(x, y) != kInk && canvas.At(x, y) != kGround;
    // The check works both ways: an aliased font may leave no pixel between ink and ground, and a
    // font of default quality must leave at least one.
    EXPECT_EQ(partial == 0, c.Aliased) << partial << " smoothed pixels";
    SelectObject(canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(font);
  }
}

// Every pixel of a canvas, row after row.
std::vector<COLORREF> PixelsOf(const PixelCanvas& c, int w, int h) {
  // The list is in row order and holds w * h colours, so two canvases of one size can be compared
  // with a plain ==.
  std::vector<COLORREF> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(c.At(x, y));
  return out;
}

// Differs from Font in its quality alone: without smoothing, a pixel is either ink or ground. The
// caller deletes the font.
HFONT AliasedFont(int height, const wchar_t* face) {
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FF_SWISS, face);
}

// A line's glyphs stand where the text before each ends: drawn whole, it is the same as drawn
// character by character at the widths its starts measure (aliased, so that ink never blends).
TEST(TextRuns, EachCharacterOfALineStandsWhereTheTextBeforeItEnds) {
  constexpr int kW = 200, kH = 30;
  for (const wchar_t* face : {L"黑体", L"宋体"}) {
    // One size is given as a cell height and one as an em height, so the positions are checked for
    // both ways of asking.
    for (int height : {16, -13}) {
      for (const std::wstring text : {L"Volume -12.5dB", L"静音 Mute 1/2", L"CH1 高通 Hi.1 (Wg)"}) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(face[0]) << " " << height << " " << static_cast<int>(text.size()));
        HFONT font = AliasedFont(height, face);
        PixelCanvas whole(kW, kH, kGround), pieces(kW, kH, kGround);
        for (PixelCanvas* c : {&whole, &pieces}) {
          SelectObject(c->Dc(), font);
          SetBkMode(c->Dc(), TRANSPARENT);
          SetTextColor(c->Dc(), RGB(255, 255, 255));
        }
        TextOutW(whole.Dc(), 3, 2, text.c_str(), static_cast<int>(text.size()));
        // The text before character i is measured as one piece, not as a sum of single widths, so
        // rounding does not pile up. For i = 0 the piece is empty and the character goes to the
        // starting x of 3.
        for (size_t i = 0; i < text.size(); ++i) {
          SIZE before{};
          GetTextExtentPoint32W(pieces.Dc(), text.c_str(), static_cast<int>(i), &before);
          TextOutW(pieces.Dc(), 3 + before.cx, 2, &text[i], 1);
        }
        EXPECT_EQ(whole.Mask(kGround), pieces.Mask(kGround));
        for (PixelCanvas* c : {&whole, &pieces}) SelectObject(c->Dc(), GetStockObject(DEFAULT_GUI_FONT));
        DeleteObject(font);
      }
    }
  }
}

// A font draws and measures a text in its own glyphs whichever font showed the text before, and
// draws it the same every time.
TEST(TextRuns, EachFontSetsATextInItsOwnGlyphsEveryTime) {
  constexpr int kW = 160, kH = 40;
  const wchar_t* const text = L"输入 Input 3";
  // Each size comes back after the other was used, so runs 2 and 3 can be compared with runs 0 and
  // 1 of the same size.
  const int heights[] = {16, 24, 16, 24};
  std::vector<std::vector<COLORREF>> drawn;
  std::vector<LONG> widths;
  for (int height : heights) {
    SCOPED_TRACE(height);
    PixelCanvas canvas(kW, kH, kGround);
    HFONT font = Font(height);
    SelectObject(canvas.Dc(), font);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    SetTextColor(canvas.Dc(), RGB(255, 255, 255));
    RECT box{0, 0, kW, kH};
    DrawTextW(canvas.Dc(), text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SIZE extent{};
    GetTextExtentPoint32W(canvas.Dc(), text, -1, &extent);
    const Box ink = Bounds(canvas, kW, kH, kGround, true);
    // The extent counts advances, while a glyph's ink may reach a little over its own, hence the 2
    // pixels of allowance.
    EXPECT_LE(ink.Right - ink.Left, extent.cx + 2) << "the ink is as wide as the text measures";
    drawn.push_back(PixelsOf(canvas, kW, kH));
    widths.push_back(extent.cx);
    SelectObject(canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(font);
  }
  // The heights stand at 3 to 2, but the test asks only for more than 5 to 4, which leaves room
  // for rounding: a width of 80 at 16 needs more than 100 at 24.
  EXPECT_GT(widths[1], widths[0] * 5 / 4) << "the larger font's glyphs are wider";
  EXPECT_EQ(widths[2], widths[0]);
  EXPECT_EQ(widths[3], widths[1]);
  // The lists are compared to a bool, so a failure prints the message and not the pixel values.
  EXPECT_TRUE(drawn[2] == drawn[0]) << "the 16-pixel font draws as it did";
  EXPECT_TRUE(drawn[3] == drawn[1]) << "the 24-pixel font draws as it did";
}

}  // namespace

// However many texts are set, the runs kept stop growing, while a text in steady use is still
// served from them: a window's numbers change at every edit, its labels stay.
TEST(TextRuns, StayBoundedWhileATextInUseStaysKept) {
  PixelCanvas canvas(40, 20, kGround);
  HFONT font = Font(16);
  SelectObject(canvas.Dc(), font);
  const std::wstring label = L"增益 Gain";
  SIZE labelSize{};
  GetTextExtentPoint32W(canvas.Dc(), label.c_str(), -1, &labelSize);
  // The count is taken after the label was measured once, so the label's own run is not part of
  // the difference checked later.
  const std::size_t setBefore = platform::test::TextRunsSet();
  constexpr int kNumbers = 10000;
  std::size_t keptHalfway = 0;
  for (int i = 0; i < kNumbers; ++i) {
    const std::wstring number = std::to_wstring(i) + L" Hz";
    SIZE size{};
    GetTextExtentPoint32W(canvas.Dc(), number.c_str(), -1, &size);
    // Measuring the label after each number keeps it the most recently used text but one at most,
    // which is why it must survive however many numbers pass.
    GetTextExtentPoint32W(canvas.Dc(), label.c_str(), -1, &size);
    ASSERT_EQ(size.cx, labelSize.cx);
    // Taken after 5001 numbers. If the store were still growing then, the count at the end would
    // be higher than this one.
    if (i == kNumbers / 2) keptHalfway = platform::test::TextRunsKept();
  }
  const std::size_t kept = platform::test::TextRunsKept();
  // The 10000 numbers are all different and account for the whole difference; a label that had
  // been dropped and set again would push it above that.
  EXPECT_EQ(platform::test::TextRunsSet() - setBefore, std::size_t{kNumbers})
      << "each number is set once, the label never again";
  EXPECT_EQ(kept, keptHalfway) << "the runs kept reached their bound before half the numbers";
  EXPECT_LT(kept, std::size_t{kNumbers / 4});
  SIZE first{};
  GetTextExtentPoint32W(canvas.Dc(), L"0 Hz", -1, &first);
  // Measuring the first number again must raise the count by exactly one, to 10001. Had its run
  // been kept, the count would have stayed at 10000.
  EXPECT_EQ(platform::test::TextRunsSet() - setBefore, std::size_t{kNumbers + 1})
      << "the first number, long unused, was let go and is set again";
  SelectObject(canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
  DeleteObject(font);
}
