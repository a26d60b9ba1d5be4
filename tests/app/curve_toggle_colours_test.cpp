// Each output's curve toggle, lit, shows the colour its curve is drawn in: for every output the
// colour the curve view draws the selected output's curve in is the colour of the lit toggle's
// face, and the toggle's caption is drawn in a colour that reads on that face.
#include "app/main_window_faces.h"
#include "look/contrast.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "resources/resource_ids.h"
#include "test_support/window_snapshot.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

// The least contrast of a caption's colour on its face (small text), and of the caption as drawn,
// its small glyphs blended into the face at their edges.
constexpr double kReadableContrast = 4.5;
constexpr double kDrawnContrast = 3.0;
// How far in from a toggle's edges its caption is looked for: clear of the outline and the rim.
constexpr int kCaptionInset = 3;

// How far a colour is from grey; the grid, the labels and the ground are grey.
int Saturation(COLORREF c) {
  const int hi = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
  const int lo = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
  return hi - lo;
}
constexpr int kGreyish = 60;

// The commonest colour among the pixels of a rectangle of the snapshot that `keep` accepts, or
// CLR_INVALID.
template <typename Keep>
COLORREF Commonest(const platform::test::WindowSnapshot& shown, RECT r, Keep keep) {
  std::map<COLORREF, int> counts;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (const COLORREF c = shown.At(x, y); c != CLR_INVALID && keep(c)) ++counts[c];
  COLORREF best = CLR_INVALID;
  int most = 0;
  for (const auto& [c, n] : counts)
    if (n > most) {
      best = c;
      most = n;
    }
  return best;
}

std::string Text(COLORREF c) {
  if (c == CLR_INVALID) return "none";
  return "(" + std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " +
         std::to_string(GetBValue(c)) + ")";
}

// The colour of the output's curve, drawn as the selected output's alone: every band flat, the
// curve runs along the 0 dB line, the longest stroke of one colour.
COLORREF CurveColourOf(ScriptedMainWindow& dlg, int output) {
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ChannelSelectIds[output], BN_CLICKED), 0);
  dlg.CurveView.UpdateWindow();
  const platform::test::WindowSnapshot view(dlg.CurveView.GetSafeHwnd());
  // The view has no frame: its window's pixels are its client area's.
  const RECT band{dlg.CurveView.Plot().Left, dlg.CurveView.Plot().ZeroDbY - 3, dlg.CurveView.Plot().Right,
                  dlg.CurveView.Plot().ZeroDbY + 4};
  // The stroke's edges are blended into the ground: the colour is that of its most saturated
  // pixels, which the stroke covers whole.
  int most = 0;
  for (int y = band.top; y < band.bottom; ++y)
    for (int x = band.left; x < band.right; ++x) most = std::max(most, Saturation(view.At(x, y)));
  return Commonest(view, band,
                   [most](COLORREF c) { return most > kGreyish && Saturation(c) * 10 >= most * 9; });
}

struct ToggleLook {
  COLORREF Face = CLR_INVALID;
  COLORREF Caption = CLR_INVALID;
  // Of the caption's pixels, the one that stands out most from the face.
  COLORREF Strongest = CLR_INVALID;
};

// The output's toggle as it shows once clicked on.
ToggleLook LitToggleOf(ScriptedMainWindow& dlg, int output) {
  HWND toggle = platform::test::FindChild(dlg, ChannelHeaderIds[output]);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ChannelHeaderIds[output], BN_CLICKED),
                  reinterpret_cast<LPARAM>(toggle));
  ::InvalidateRect(toggle, nullptr, TRUE);
  ::UpdateWindow(toggle);
  ToggleLook look;
  const platform::test::WindowSnapshot shown(toggle);
  look.Face = Commonest(shown, RECT{0, 0, shown.Width(), shown.Height()}, [](COLORREF) { return true; });
  double strongest = 0;
  for (int y = kCaptionInset; y < shown.Height() - kCaptionInset; ++y)
    for (int x = kCaptionInset; x < shown.Width() - kCaptionInset; ++x)
      if (const double c = look::ContrastRatio(shown.At(x, y), look.Face); c > strongest) {
        strongest = c;
        look.Strongest = shown.At(x, y);
      }
  look::Face face;
  if (MainWindowItemFace(ChannelHeaderIds[output], 0,
                         FaceInputs{EqMode::kParametric, dlg.CurveView.GetOverlayMask()}, face))
    look.Caption = face.CaptionColour;
  return look;
}

using CurveToggleColours = MainWindowTest;

TEST_F(CurveToggleColours, EachLitToggleShowsItsCurvesColourWithACaptionThatReadsOnIt) {
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(std::to_string(dpi) + " DPI");
    platform::SetDpiSetting(dpi);
    Model.ModelCode = DeviceModel::kTwelve;
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    std::vector<COLORREF> curves;
    std::vector<ToggleLook> toggles;
    dlg.Script = [&] {
      for (int output = 0; output < kOutputCount; ++output) curves.push_back(CurveColourOf(dlg, output));
      for (int output = 0; output < kOutputCount; ++output) toggles.push_back(LitToggleOf(dlg, output));
      return true;
    };
    dlg.DoModal();
    platform::SetDpiSetting(0);
    ASSERT_EQ(curves.size(), static_cast<std::size_t>(kOutputCount));
    ASSERT_EQ(toggles.size(), static_cast<std::size_t>(kOutputCount));
    for (int output = 0; output < kOutputCount; ++output) {
      const ToggleLook& toggle = toggles[static_cast<std::size_t>(output)];
      SCOPED_TRACE("CH" + std::to_string(output + 1));
      ASSERT_NE(curves[static_cast<std::size_t>(output)], CLR_INVALID) << "the curve is drawn";
      EXPECT_EQ(Text(toggle.Face), Text(curves[static_cast<std::size_t>(output)]))
          << "the lit toggle's face is the curve's colour";
      EXPECT_GE(look::ContrastRatio(toggle.Caption, toggle.Face), kReadableContrast)
          << Text(toggle.Caption) << " on " << Text(toggle.Face);
      // The caption is drawn in that colour: its strongest pixel, its glyphs' edges blended into
      // the face, stands well out of the face on the caption's side.
      EXPECT_GE(look::ContrastRatio(toggle.Strongest, toggle.Face), kDrawnContrast) << Text(toggle.Strongest);
      EXPECT_LT(look::ContrastRatio(toggle.Strongest, toggle.Caption),
                look::ContrastRatio(toggle.Face, toggle.Caption))
          << Text(toggle.Strongest);
    }
    ResetProgramToLoadState();
  }
}

// The contrast measure the check above leans on.
TEST(CaptionContrast, MeasuresTheLuminanceRatioOfTwoColours) {
  struct Case {
    COLORREF A;
    COLORREF B;
    double Ratio;
  };
  const Case kCases[] = {
      {RGB(0, 0, 0), RGB(255, 255, 255), 21.0}, {RGB(255, 255, 255), RGB(0, 0, 0), 21.0},
      {RGB(90, 90, 90), RGB(90, 90, 90), 1.0},  {RGB(255, 0, 0), RGB(255, 255, 255), 3.998},
      {RGB(255, 255, 0), RGB(0, 0, 0), 19.556}, {RGB(0, 128, 0), RGB(255, 255, 255), 5.137},
  };
  for (const Case& c : kCases) EXPECT_NEAR(look::ContrastRatio(c.A, c.B), c.Ratio, 0.01) << Text(c.A);
  EXPECT_EQ(look::CaptionOn(RGB(255, 255, 0)), look::kDarkCaption) << "dark on yellow";
  EXPECT_EQ(look::CaptionOn(RGB(43, 46, 170)), look::kBrightText) << "bright on deep blue";
}

}  // namespace
}  // namespace main_window_test
