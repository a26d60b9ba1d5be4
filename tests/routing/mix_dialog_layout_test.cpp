// The input mixing dialog's window, grid and labels for every device model and input layout at
// every DPI class: window size, which cells and labels are shown, where they are, that all of
// them lie inside the window; the labels' texts by model, source and language; the painted
// ground, the Cancel button's place and the labels' colours.
#include "look/palette.h"
#include "mix_dialog_fixture.h"

#include "platform/paint_dc.h"
#include "test_support/window_snapshot.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mix_dialog_test {
namespace {

// The position of a DPI in this list is the class index c that also picks the entry of kClassRows,
// kRowLabelFonts and ModelCase::Sizes, so these tables must keep the same order.
constexpr int kDpis[5] = {96, 120, 144, 168, 192};

// The grid's constants per class.
struct ClassRow {
  // A cell's edit stands at EditX + output * ColumnPitch and EditY + row * RowPitch; its slider
  // uses SliderX and SliderY with the same pitches. At 96 DPI the edit of CH12 in row 15 is at 77
  // + 11 * 96 = 1133 and 68 + 15 * 33 = 563. The table rows are filled by position, so a change in
  // the order of these fields silently shifts their numbers.
  int EditWidth, EditHeight, EditX, SliderX, ColumnPitch, EditY, SliderY, LabelX, LabelY, RowPitch;
  SIZE SliderSize;
};
constexpr ClassRow kClassRows[5] = {
    {32, 16, 77, 110, 96, 68, 66, 8, 70, 33, {60, 20}},
    {38, 20, 84, 122, 115, 86, 84, 6, 86, 36, {76, 24}},
    {46, 24, 120, 167, 144, 103, 101, 16, 104, 43, {86, 28}},
    {52, 28, 130, 184, 162, 120, 118, 14, 120, 50, {100, 32}},
    {58, 32, 160, 220, 194, 136, 134, 14, 136, 56, {114, 36}},
};

// The row labels' font heights.
constexpr int kRowLabelFonts[5] = {12, 14, 16, 18, 20};

// An input without a row: its cells and its row label are hidden. It is negative because 0 is a
// real row, the topmost.
constexpr int H = -1;
// Rows by input index k: Hi.1..Hi.6, AUX1, AUX2, Opt-L, Opt-R, BT-L, BT-R, Hi.7, Hi.8, AUX3, AUX4.
constexpr int kShownOrder[16] = {0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15, 6, 7, 10, 11};
// Differs from kShownOrder in the last six rows: here the Opt and BT inputs take rows 10 to 13 and
// AUX3 and AUX4 follow in 14 and 15, while there AUX3 and AUX4 come first.
constexpr int kTemplateOrder[16] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 6, 7, 14, 15};
// Hi.5 to Hi.8 are hidden and the others close up without gaps, which leaves twelve rows, 0 to 11.
constexpr int kSix[16] = {0, 1, 2, 3, H, H, 4, 5, 8, 9, 10, 11, H, H, 6, 7};
// AUX3 and AUX4 are hidden too, and Opt and BT move up by two rows. The window loses the same two
// rows: at 96 DPI its height falls from 463 to 397, which is 2 * 33.
constexpr int kSixAlt[16] = {0, 1, 2, 3, H, H, 4, 5, 6, 7, 8, 9, H, H, H, H};

// One device model with one input layout. The first Columns outputs are shown, Rows points to
// sixteen row numbers indexed by input (H for hidden), and Sizes holds the window's outer size for
// each DPI class.
struct ModelCase {
  const char* Name;
  int Model;
  int Alt;
  int Columns;
  const int* Rows;
  SIZE Sizes[5];
};
// The last three entries share kTemplateOrder, so among them just the number of columns changes
// the size. The twelve has the size of the eight and of model 4 because the order of the rows does
// not affect it.
const ModelCase kModels[] = {
    {"six", 0, 0, 6, kSix, {{658, 463}, {790, 515}, {992, 620}, {1116, 721}, {1332, 809}}},
    {"six, alternative inputs",
     0,
     1,
     6,
     kSixAlt,
     {{658, 397}, {790, 442}, {992, 533}, {1116, 621}, {1332, 697}}},
    {"twelve", 2, 0, 12, kShownOrder, {{1236, 595}, {1468, 659}, {1854, 791}, {2075, 921}, {2489, 1033}}},
    // As high as the twelve: all sixteen rows are shown.
    {"ten", 3, 0, 10, kTemplateOrder, {{1045, 595}, {1238, 659}, {1556, 791}, {1750, 921}, {2101, 1033}}},
    {"eight", 1, 0, 12, kTemplateOrder, {{1236, 595}, {1468, 659}, {1854, 791}, {2075, 921}, {2489, 1033}}},
    {"model 4", 4, 0, 12, kTemplateOrder, {{1236, 595}, {1468, 659}, {1854, 791}, {2075, 921}, {2489, 1033}}},
};

// Edges may touch the frame: right and bottom are exclusive in a RECT, so a control ending exactly
// at frame.right still lies inside.
bool Inside(const RECT& r, const RECT& frame) {
  return r.left >= frame.left && r.top >= frame.top && r.right <= frame.right && r.bottom <= frame.bottom;
}

// Rectangles are compared as text, so that one expectation covers the four edges and a failure
// prints both rectangles in full.
std::string Show(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

using MixDialogLayout = MixDialogTest;

// DPI and model are set before each dialog opens, because the dialog lays itself out in its
// set-up. A failed ASSERT returns from the script lambda alone: the rest of that dialog's checks
// are skipped, WithDialog still closes it and the loops go on to the next class.
TEST_F(MixDialogLayout, EachModelAndClassSizesTheWindowAndPlacesOrHidesEveryCellAndLabel) {
  for (const ModelCase& m : kModels) {
    for (int c = 0; c < 5; ++c) {
      SCOPED_TRACE(std::string(m.Name) + " at " + std::to_string(kDpis[c]) + " dpi");
      UseDpi(kDpis[c]);
      UseModel(m.Model, m.Alt);
      const ClassRow& g = kClassRows[c];
      WithDialog([&](ScriptedMixDialog& d) {
        const RECT window = platform::test::WindowRect(d.GetSafeHwnd());
        ASSERT_EQ(window.right - window.left, m.Sizes[c].cx);
        ASSERT_EQ(window.bottom - window.top, m.Sizes[c].cy);
        // Inside the one-pixel frame line.
        const RECT inner{1, 1, m.Sizes[c].cx - 1, m.Sizes[c].cy - 1};
        int shownCells = 0;
        for (int o = 0; o < 12; ++o) {
          for (int k = 0; k < 16; ++k) {
            // Both conditions are needed: a hidden input is missing in each column, and a column
            // beyond the model's count is missing in each row.
            const bool shown = o < m.Columns && m.Rows[k] != H;
            HWND edit = Edit(d, o, k);
            HWND slider = Slider(d, o, k);
            ASSERT_EQ(platform::test::Visible(edit), shown) << "edit of CH" << o + 1 << " input " << k;
            ASSERT_EQ(platform::test::Visible(slider), shown) << "slider of CH" << o + 1 << " input " << k;
            if (!shown) continue;
            ++shownCells;
            // The row comes from the table and not from k, since the inputs are not shown in index
            // order. On the twelve, Hi.7 is input 12 but stands in row 6, at 68 + 6 * 33 = 266 at
            // 96 DPI.
            const int x = g.EditX + o * g.ColumnPitch;
            const int y = g.EditY + m.Rows[k] * g.RowPitch;
            const RECT editRect = ClientRectOf(d, edit);
            EXPECT_EQ(Show(editRect), Show(RECT{x, y, x + g.EditWidth, y + g.EditHeight}))
                << "edit of CH" << o + 1 << " input " << k;
            const int sx = g.SliderX + o * g.ColumnPitch;
            const int sy = g.SliderY + m.Rows[k] * g.RowPitch;
            const RECT sliderRect = ClientRectOf(d, slider);
            EXPECT_EQ(Show(sliderRect), Show(RECT{sx, sy, sx + g.SliderSize.cx, sy + g.SliderSize.cy}))
                << "slider of CH" << o + 1 << " input " << k;
            EXPECT_TRUE(Inside(editRect, inner) && Inside(sliderRect, inner))
                << "CH" << o + 1 << " input " << k << " outside the window";
          }
        }
        // Counts the rows in use, to compare the cells seen with columns times rows: 6 * 12 = 72
        // on the six, 6 * 10 = 60 with its alternative inputs, 12 * 16 = 192 on the twelve.
        int rows = 0;
        for (int k = 0; k < 16; ++k) rows += m.Rows[k] != H;
        EXPECT_EQ(shownCells, m.Columns * rows);
        for (int k = 0; k < 16; ++k) {
          HWND label = platform::test::FindChild(d.GetSafeHwnd(), ChInputVolRowLabelIds[k]);
          ASSERT_EQ(platform::test::Visible(label), m.Rows[k] != H) << "row label " << k;
          if (m.Rows[k] == H) continue;
          const RECT r = ClientRectOf(d, label);
          EXPECT_EQ(r.left, g.LabelX) << "row label " << k;
          EXPECT_EQ(r.top, g.LabelY + m.Rows[k] * g.RowPitch) << "row label " << k;
          EXPECT_LE(r.right, g.EditX) << "row label " << k << " runs into its first cell";
          const int boxTop = g.EditY + m.Rows[k] * g.RowPitch;
          // Top plus bottom is twice the middle, so the middles are compared without a rounding
          // division. In the first row at 96 DPI both sides are 2 * 68 + 16 = 152, which puts the
          // label's bottom at 152 - 70 = 82.
          EXPECT_EQ(r.top + r.bottom, 2 * boxTop + g.EditHeight)
              << "row label " << k << " level with its boxes";
          // SS_CENTERIMAGE centres a static control's text vertically. Without it the label's
          // rectangle could be level with the boxes while its text sat at the top.
          EXPECT_NE(::GetWindowLongW(label, GWL_STYLE) & SS_CENTERIMAGE, 0)
              << "row label " << k << " text centred";
          EXPECT_GE(r.bottom - r.top, kRowLabelFonts[c]) << "row label " << k << " holds its text";
          EXPECT_TRUE(Inside(r, inner)) << "row label " << k;
        }
        for (int o = 0; o < 12; ++o) {
          HWND label = platform::test::FindChild(d.GetSafeHwnd(), ChInputVolColumnLabelIds[o]);
          ASSERT_EQ(platform::test::Visible(label), o < m.Columns) << "column label CH" << o + 1;
          if (o >= m.Columns) continue;
          const RECT r = ClientRectOf(d, label);
          // A column reaches from the left edge of its edit to the right edge of its slider; for
          // CH1 at 96 DPI that is 77 to 170.
          const int columnLeft = g.EditX + o * g.ColumnPitch;
          const int columnRight = g.SliderX + o * g.ColumnPitch + g.SliderSize.cx;
          // The sums are twice the centres, so the tolerance of 2 allows the centres to differ by
          // one pixel. Some slack is needed: 77 + 170 is odd, and a label of even width cannot
          // meet it exactly.
          EXPECT_NEAR(r.left + r.right, columnLeft + columnRight, 2)
              << "CH" << o + 1 << " centred on its column";
          EXPECT_EQ(
              r.top,
              ClientRectOf(d, platform::test::FindChild(d.GetSafeHwnd(), ChInputVolColumnLabelIds[0])).top)
              << "CH" << o + 1 << " level with CH1";
          EXPECT_GE(r.top, MixTitleHeight) << "CH" << o + 1 << " below the title strip";
          // Measured against the slider because it starts above the edit in each class, for
          // example at 66 against 68 at 96 DPI.
          EXPECT_LE(r.bottom, g.SliderY) << "CH" << o + 1 << " above the first row";
          EXPECT_TRUE(Inside(r, inner)) << "CH" << o + 1;
        }
      });
    }
  }
}

// The dialog is made at its template's size and sized to its model and class in its set-up: its
// image is made once, at the size it is shown, not once for the template and again for the size.
TEST_F(MixDialogLayout, TheWindowMakesOneImageAtTheSizeItIsShown) {
  // The largest class with the widest model; the size expected below is the last one in the
  // twelve's entry of kModels.
  UseDpi(192);
  UseModel(2);
  WithDialog([&](ScriptedMixDialog& d) {
    // Makes the pending paint happen now, so that the image is counted after the window has really
    // been drawn.
    d.UpdateWindow();
    Pump();
    EXPECT_EQ(platform::test::ImagesMade(d.GetSafeHwnd()), 1);
    const platform::test::WindowSnapshot shown(d.GetSafeHwnd());
    ASSERT_FALSE(shown.Empty());
    EXPECT_EQ(shown.Width(), 2489);
    EXPECT_EQ(shown.Height(), 1033);
  });
}

TEST_F(MixDialogLayout, TheCornerCellsSitWhereTheTableSays) {
  // No UseDpi here: the 96 DPI from SetUp holds. The numbers are written out rather than computed,
  // so a mistake in the formulas of the grid test cannot hide here.
  UseModel(2);
  WithDialog([&](ScriptedMixDialog& d) {
    EXPECT_EQ(Show(ClientRectOf(d, Edit(d, 0, 0))), Show(RECT{77, 68, 109, 84}));
    EXPECT_EQ(Show(ClientRectOf(d, Slider(d, 0, 0))), Show(RECT{110, 66, 170, 86}));
    // Output 11 and input 11 are CH12 and BT-R, which kShownOrder puts in row 15, the bottom right
    // cell.
    const RECT btRight = ClientRectOf(d, Edit(d, 11, 11));
    EXPECT_EQ(btRight.left, 1133);
    EXPECT_EQ(btRight.top, 563);
  });
  UseModel(0);
  WithDialog([&](ScriptedMixDialog& d) {
    EXPECT_EQ(ClientRectOf(d, Edit(d, 0, 14)).top, 266) << "AUX3 in row 6";
    EXPECT_EQ(ClientRectOf(d, Edit(d, 0, 8)).top, 332) << "Opt-L in row 8";
  });
  UseModel(0, 1);
  WithDialog([&](ScriptedMixDialog& d) {
    EXPECT_EQ(ClientRectOf(d, Edit(d, 0, 8)).top, 68 + 6 * 33) << "Opt-L moves up to row 6";
  });
}

struct NamesCase {
  const char* Name;
  LANGID Language;
  int Model;
  // Goes to Model.InputSource. With 9 the two BT rows are expected to read USB-L and USB-R; the
  // other inputs keep their names.
  int Source;
  std::vector<std::pair<int, const wchar_t*>> Labels;  // input index, text
};

TEST_F(MixDialogLayout, RowLabelsNameTheInputsByModelSourceAndLanguage) {
  // The same input is named differently by model: in Chinese the twelve has the short form and the
  // six the long one, and in English the twelve writes OPT-L where the ten writes Opt-L.
  const NamesCase cases[] = {
      {"twelve in Chinese: short names",
       2052,
       2,
       1,
       {{0, L"高1"}, {12, L"高7"}, {8, L"光左"}, {10, L"蓝左"}, {14, L"AUX3"}}},
      {"six in Chinese: names", 2052, 0, 1, {{0, L"高电平1"}, {8, L"光纤左"}, {11, L"蓝牙右"}}},
      {"twelve in English", 1033, 2, 3, {{8, L"OPT-L"}, {10, L"BT-L"}, {11, L"BT-R"}}},
      {"ten in English", 1033, 3, 1, {{8, L"Opt-L"}, {13, L"Hi.8"}}},
      {"USB source", 2052, 2, 9, {{10, L"USB-L"}, {11, L"USB-R"}, {9, L"光右"}}},
      {"USB source on six", 1033, 0, 9, {{10, L"USB-L"}, {11, L"USB-R"}}},
  };
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Language, model and source must be in place before WithDialog, as the texts are read from
    // the dialog as it opens.
    SetThreadUILanguage(c.Language);
    UseModel(c.Model);
    Model.InputSource = c.Source;
    WithDialog([&](ScriptedMixDialog& d) {
      for (const auto& [k, text] : c.Labels)
        EXPECT_EQ(Text(platform::test::FindChild(d.GetSafeHwnd(), ChInputVolRowLabelIds[k])), CString(text))
            << "input " << k;
      EXPECT_EQ(Text(platform::test::FindChild(d.GetSafeHwnd(), kMixTitleLabelId)),
                CString(c.Language == 2052 ? L"混音输入音量" : L"Mixing Volume"));
      // Also holds on the six and the ten, where this label is hidden: hiding a column leaves its
      // text in place.
      EXPECT_EQ(Text(platform::test::FindChild(d.GetSafeHwnd(), ChInputVolColumnLabelIds[11])),
                CString(L"CH12"));
    });
  }
}

// How many pixels of a label's rectangle are nearly white, and how many a light grey no
// brighter than the caption grey (the core of grey glyphs).
struct Ink {
  int White = 0;
  int Grey = 0;
};
// The two ranges do not overlap, so a pixel counts once at most. Blended glyph edges that fall in
// neither range are ignored.
Ink InkOf(const platform::test::WindowSnapshot& picture, const RECT& r) {
  Ink ink;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = picture.At(x, y);
      const int red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
      if (red > 240 && green > 240 && blue > 240) ++ink.White;
      // Equal channels are required so that a tinted pixel of similar brightness is not taken for
      // grey text.
      if (red >= 140 && red <= 179 && red == green && green == blue) ++ink.Grey;
    }
  }
  return ink;
}

TEST_F(MixDialogLayout, TheGroundHasItsTitleStripBodyAndFrameAndTheCancelButtonSitsInTheStrip) {
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    UseDpi(dpi);
    UseModel(2);
    WithDialog([&](ScriptedMixDialog& d) {
      // The ground and the labels must be painted before the snapshot is taken, or the pixels read
      // below would not be the finished picture.
      d.UpdateWindow();
      Pump();
      HWND hwnd = d.GetSafeHwnd();
      const platform::test::WindowSnapshot picture(hwnd);
      const RECT client = ClientRectOf(d, hwnd);
      const int w = client.right - client.left, h = client.bottom - client.top;
      const int t = MixTitleHeight;
      EXPECT_EQ(picture.At(0, 0), look::kFrameLine);
      EXPECT_EQ(picture.At(w - 1, h / 2), look::kFrameLine);
      EXPECT_EQ(picture.At(w / 2, h - 1), look::kFrameLine);
      EXPECT_EQ(picture.At(0, h / 2), look::kFrameLine);
      // Row 1 is the first below the frame line, t - 1 the last of the strip and t the first of
      // the body, so a strip one pixel too high or too low fails.
      EXPECT_EQ(picture.At(w / 2, 1), look::kTitleStrip);
      EXPECT_EQ(picture.At(w / 2, t - 1), look::kTitleStrip);
      EXPECT_EQ(picture.At(w / 2, t), look::kDialogGround);
      EXPECT_EQ(picture.At(2, h - 2), look::kDialogGround);
      const RECT cancel = ClientRectOf(d, platform::test::FindChild(hwnd, IDCANCEL));
      const SIZE size = dpi == 96 ? SIZE{42, 22} : SIZE{78, 40};
      // The button keeps half its width free to its right, and its top is half the remaining strip
      // height, rounded up. At 192 DPI that is w - 3 * 39 = w - 117 and (66 - 40 + 1) / 2 = 13.
      EXPECT_EQ(Show(cancel), Show(RECT{w - 3 * (size.cx / 2), (t - size.cy + 1) / 2,
                                        w - 3 * (size.cx / 2) + size.cx, (t - size.cy + 1) / 2 + size.cy}));
      if (dpi == 96) {
        // Fixed numbers that pin the formula above: (32 - 22 + 1) / 2 = 5 and 3 * 21 = 63.
        EXPECT_EQ(cancel.top, 5);
        EXPECT_EQ(cancel.left, w - 63);
      }
      // The column labels are drawn near white, the title and the row labels grey.
      const Ink column =
          InkOf(picture, ClientRectOf(d, platform::test::FindChild(hwnd, ChInputVolColumnLabelIds[0])));
      const Ink title = InkOf(picture, ClientRectOf(d, platform::test::FindChild(hwnd, kMixTitleLabelId)));
      const Ink row =
          InkOf(picture, ClientRectOf(d, platform::test::FindChild(hwnd, ChInputVolRowLabelIds[0])));
      // A few pixels suffice to show that text was drawn in the expected colour; the zero counts
      // show that the other colour is absent.
      EXPECT_GT(column.White, 5);
      EXPECT_EQ(column.Grey, 0);
      EXPECT_GT(title.Grey, 5);
      EXPECT_EQ(title.White, 0);
      EXPECT_GT(row.Grey, 5);
      EXPECT_EQ(row.White, 0);
    });
  }
}

// The room a level box's text keeps from each side of the box, at 96 DPI: the edit's own margin
// and a pixel of ground more.
constexpr int kLevelTextRoom = 3;

// The widest of the levels' texts ("-60dB" .. "0dB") in a box's font.
int WidestLevelText(HWND box) {
  // The box's own font is selected, as a fresh DC would measure with its default one. Each level
  // is measured because digits may differ in width. The old font goes back before the DC is
  // released; the box keeps its font.
  HDC dc = ::GetDC(box);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0)));
  int widest = 0;
  for (int level = 0; level <= 60; ++level) {
    const CString text = LevelText(level);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(box, dc);
  return widest;
}

TEST_F(MixDialogLayout, EveryLevelBoxHoldsTheWidestLevelWithAMarginEachSideAtEveryClass) {
  for (const int dpi : {96, 120, 144, 168, 192}) {
    for (const LANGID language : {LANGID{1033}, LANGID{2052}}) {
      SCOPED_TRACE(std::to_string(dpi) + " DPI in " + std::to_string(language));
      UseDpi(dpi);
      UseModel(2);
      SetThreadUILanguage(language);
      // Collected and reported once per DPI and language, so that a font that is too wide gives
      // one message and not up to 192.
      std::vector<std::string> faults;
      WithDialog([&](ScriptedMixDialog& d) {
        for (int o = 0; o < 12; ++o) {
          for (int k = 0; k < 16; ++k) {
            HWND box = Edit(d, o, k);
            RECT client{};
            ::GetClientRect(box, &client);
            // A client rectangle starts at 0, so right is its width. A width of 32 at 96 DPI
            // leaves 32 - 2 * 3 = 26 for the text.
            const int room = client.right - 2 * ScaleDpi(kLevelTextRoom);
            const int widest = WidestLevelText(box);
            // A width of 0 means that the measuring failed, as size starts at zero; without this
            // check such a box would pass.
            if (widest <= 0 || widest > room)
              faults.push_back("CH" + std::to_string(o + 1) + " input " + std::to_string(k) + ": " +
                               std::to_string(widest) + " wide, room " + std::to_string(room));
          }
        }
      });
      // The streamed message is evaluated on failure alone, so front() is not called on an empty
      // list.
      EXPECT_TRUE(faults.empty()) << faults.size() << " boxes, the first: " << faults.front();
    }
  }
  SetThreadUILanguage(1033);
}

}  // namespace
}  // namespace mix_dialog_test
