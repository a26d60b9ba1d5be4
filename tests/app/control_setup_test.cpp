// The main window set up at 96 and 192 DPI: its fixed controls stand where their class puts them,
// the sliders have their ranges and the combo boxes their items.
#include "main_window_fixture.h"
#include "platform/display.h"
#include "resources/resource_ids.h"
#include "test_support/test_seams.h"
#include "ui/dpi.h"

#include <vector>

namespace main_window_test {
namespace {

using ControlSetup = MainWindowTest;

// One control and the rectangle it must fill, as left, top, right, bottom in the window's client
// coordinates: Class0 is compared at 96 DPI, Class4 at 192.
struct Place {
  const char* What;
  int Id;
  CRect Class0;
  CRect Class4;
};

TEST_F(ControlSetup, TheFixedControlsStandAtTheirClassPlacesInTheWindow) {
  // Both rectangles are written out because one isn't twice the other: band number 1 is 30 wide at
  // 96 DPI and 57 at 192, while its height goes from 16 to 32.
  const Place places[] = {
      {"band number 1", kBandNumberIds[0], {42, 258, 72, 274}, {86, 536, 143, 568}},
      {"frequency box 1", kFreqEditIds[0], {42, 274, 72, 290}, {86, 571, 143, 603}},
      {"Q box 31", kQEditIds[30], {1002, 293, 1032, 309}, {1856, 609, 1913, 641}},
      {"gain box 11", kBandGainEditIds[10], {362, 312, 392, 328}, {676, 647, 733, 679}},
      {"band slider 11", kBandSliderIds[10], {360, 329, 392, 419}, {674, 681, 733, 866}},
      {"band button 31", BandButtonIds[30], {1011, 422, 1021, 432}, {1874, 870, 1892, 888}},
      {"master box", kMasterEditId, {1057, 79, 1101, 95}, {1965, 165, 2046, 197}},
      {"master mute", kMasterMuteButtonId, {1057, 117, 1101, 133}, {1965, 240, 2046, 272}},
      {"close", kCloseButtonId, {1200, 4, 1242, 26}, {2228, 8, 2306, 48}},
      {"high-level mix switch", 1465, {1148, 122, 1160, 134}, {2140, 253, 2164, 277}},
  };
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    // Set before the window is constructed, so that the whole run happens at this DPI.
    platform::SetDpiSetting(dpi);
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    std::vector<CRect> got;
    SIZE resetAll = {};
    // Start values that no check below accepts; the selection starts at -2 because CB_GETCURSEL
    // itself answers -1 when nothing is selected.
    int sliderMax = -1, levelMax = -1, slopeItems = -1, sourceSelection = -2;
    // Measures while the controls exist and copies the results out, to be checked once DoModal has
    // returned.
    dlg.Script = [&] {
      for (const Place& p : places) {
        CRect r;
        ::GetWindowRect(platform::test::FindChild(dlg, p.Id), &r);
        // From screen to client coordinates, so the window's own position on the screen doesn't
        // matter.
        dlg.ScreenToClient(&r);
        got.push_back(r);
      }
      CRect reset;
      ::GetWindowRect(platform::test::FindChild(dlg, 1236), &reset);
      resetAll = {reset.Width(), reset.Height()};
      sliderMax = static_cast<int>(
          ::SendMessageW(platform::test::FindChild(dlg, kBandSliderIds[0]), TBM_GETRANGEMAX, 0, 0));
      levelMax = static_cast<int>(
          ::SendMessageW(platform::test::FindChild(dlg, LevelSliderIds[11]), TBM_GETRANGEMAX, 0, 0));
      slopeItems = static_cast<int>(
          ::SendMessageW(platform::test::FindChild(dlg, kHighPassSlopeComboId), CB_GETCOUNT, 0, 0));
      sourceSelection = static_cast<int>(
          ::SendMessageW(platform::test::FindChild(dlg, kSourceComboId), CB_GETCURSEL, 0, 0));
      return true;
    };
    dlg.DoModal();
    // Put back ahead of the checks, since a failing ASSERT leaves the test at once.
    platform::SetDpiSetting(0);
    EXPECT_EQ(ScreenDpiX, dpi);
    // The loop below indexes places by got's size, and an empty got would otherwise pass
    // unnoticed.
    ASSERT_EQ(got.size(), std::size(places));
    for (std::size_t i = 0; i < got.size(); ++i) {
      const CRect& want = dpi == 96 ? places[i].Class0 : places[i].Class4;
      EXPECT_TRUE(EqualRect(&got[i], &want)) << places[i].What << ": (" << got[i].left << ", " << got[i].top
                                             << ", " << got[i].right << ", " << got[i].bottom << ")";
    }
    EXPECT_EQ(resetAll.cx, dpi == 96 ? 88 : 163);
    EXPECT_EQ(resetAll.cy, dpi == 96 ? 24 : 48);
    // Slider positions are gain codes, 0 to 300 in tenths of a dB downwards: 150 is flat, 60 is
    // 9.0 dB.
    EXPECT_EQ(sliderMax, 300);
    EXPECT_EQ(levelMax, 60);
    EXPECT_EQ(slopeItems, 8) << "seven slopes and OFF";
    EXPECT_EQ(sourceSelection, 0) << "InputSource 1 at start";
  }
}

}  // namespace
}  // namespace main_window_test
