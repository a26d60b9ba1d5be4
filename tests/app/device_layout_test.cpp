// The main window laid out for each device model at DPI classes 0 and 4: the window takes the
// background's size, the used columns, cells and labels show, and the output columns and the
// matrix stand at the layout's column pitch. A later pass keeps every label it keeps visible,
// and a selection beyond a smaller model moves to CH1 with the EQ and the curve view following.
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "resources/resource_ids.h"
#include "shown_controls.h"
#include "test_support/test_seams.h"
#include "test_support/window_snapshot.h"
#include "ui/column_places.h"
#include "ui/dpi.h"

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

class LayoutWindow : public ScriptedMainWindow {
 public:
  using CVeltraDlg::ApplyDeviceLayout;
  using CVeltraDlg::DrawChannelFrames;
};

CRect ClientRectOf(CWnd& dlg, int id) {
  CRect r;
  ::GetWindowRect(platform::test::FindChild(dlg, id), &r);
  dlg.ScreenToClient(&r);
  return r;
}

struct LayoutCase {
  int Model;
  int Dpi;
  SIZE Window;
  int LastOutput;  // the last used output, whose column is probed
  CRect LevelBox;  // of the last output
  CRect DelayBox;
  CRect Select;
  int Input;  // a matrix cell of the last output
  CRect Cell;
  CRect Label;
};

// The places follow x0 + pitch x output: pitch 200/126/105 at class 0 and 377/234/193 at class 4.
const LayoutCase kCases[] = {
    {0,
     96,
     {1264, 674},
     5,
     {1150, 468, 1194, 484},
     {1150, 648, 1194, 664},
     {1052, 440, 1212, 464},
     11,
     {1070, 648, 1082, 660},
     {1090, 649, 1132, 665}},
    {3,
     96,
     {1264, 732},
     9,
     {1206, 468, 1250, 484},
     {1206, 648, 1250, 664},
     {1139, 440, 1259, 464},
     0,
     {1150, 472, 1162, 484},
     {1166, 470, 1208, 486}},
    {2,
     96,
     {1264, 702},
     11,
     {1211, 469, 1255, 485},
     {1211, 675, 1255, 691},
     {1159, 440, 1259, 464},
     11,
     {1163, 679, 1175, 691},
     {1177, 680, 1219, 696}},
    {0,
     192,
     {2347, 1396},
     5,
     {2160, 971, 2241, 1003},
     {2160, 1340, 2241, 1372},
     {1956, 911, 2276, 959},
     11,
     {1991, 1346, 2015, 1370},
     {2025, 1347, 2109, 1379}},
    {3,
     192,
     {2347, 1523},
     9,
     {2240, 971, 2321, 1003},
     {2240, 1340, 2321, 1372},
     {2115, 911, 2338, 959},
     0,
     {2136, 972, 2160, 996},
     {2166, 973, 2250, 1005}},
    {2,
     192,
     {2347, 1450},
     11,
     {2236, 971, 2317, 1003},
     {2236, 1398, 2317, 1430},
     {2142, 911, 2328, 959},
     11,
     {2151, 1406, 2175, 1430},
     {2180, 1410, 2264, 1442}},
};

// Which cells a first pass of the model shows: Six leaves out Hi.5..Hi.8 and CH7..CH12, Ten
// CH11 and CH12, Twelve nothing.
bool CellShown(int model, int output, int input) {
  if (model == 0) return output < 6 && input != 4 && input != 5 && input != 12 && input != 13;
  if (model == 3) return output < 10;
  return true;
}

using DeviceLayout = MainWindowTest;

TEST_F(DeviceLayout, EachModelTakesItsBackgroundSizeColumnsAndCellsAtItsPitch) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE("model " + std::to_string(c.Model) + " at " + std::to_string(c.Dpi) + " DPI");
    platform::SetDpiSetting(c.Dpi);
    Model.ModelCode = static_cast<DeviceModel>(c.Model);
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    CRect window, level, delay, select, cell, label;
    std::set<int> wrongShown;
    dlg.Script = [&] {
      ::GetWindowRect(dlg.GetSafeHwnd(), &window);
      level = ClientRectOf(dlg, GainEditIds[c.LastOutput]);
      delay = ClientRectOf(dlg, DelayEditIds[c.LastOutput]);
      select = ClientRectOf(dlg, ChannelSelectIds[c.LastOutput]);
      cell = ClientRectOf(dlg, MixButtonIds[c.LastOutput][c.Input]);
      label = ClientRectOf(dlg, MixLabelIds[c.LastOutput][c.Input]);
      for (int i = 0; i < kOutputCount; ++i) {
        const bool used = i <= c.LastOutput;
        for (const int* ids : {ChannelSelectIds, GainEditIds, DelayEditIds, LevelSliderIds, MuteButtonIds})
          if (Shown(dlg, ids[i]) != used) wrongShown.insert(ids[i]);
        for (int j = 0; j < kInputCount; ++j) {
          const bool want = CellShown(c.Model, i, j);
          if (Shown(dlg, MixButtonIds[i][j]) != want) wrongShown.insert(MixButtonIds[i][j]);
          if (Shown(dlg, MixLabelIds[i][j]) != want) wrongShown.insert(MixLabelIds[i][j]);
        }
      }
      return true;
    };
    dlg.DoModal();
    platform::SetDpiSetting(0);
    EXPECT_EQ(window.Width(), c.Window.cx);
    EXPECT_EQ(window.Height(), c.Window.cy);
    EXPECT_EQ(level, c.LevelBox) << RectText(level);
    EXPECT_EQ(delay, c.DelayBox) << RectText(delay);
    EXPECT_EQ(select, c.Select) << RectText(select);
    EXPECT_EQ(cell, c.Cell) << RectText(cell);
    EXPECT_EQ(label, c.Label) << RectText(label);
    EXPECT_TRUE(wrongShown.empty()) << wrongShown.size() << " controls, the first " << *wrongShown.begin();
    ResetProgramToLoadState();
  }
}

// Every shown cell and label, and every shown control of the columns the model uses, lies inside
// the client area at every class, so each can be seen and clicked.
TEST_F(DeviceLayout, EveryShownColumnControlCellAndLabelLiesInsideTheWindowAtEveryClass) {
  for (int model : {0, 3, 2}) {
    for (int dpi : {96, 144, 192}) {
      SCOPED_TRACE("model " + std::to_string(model) + " at " + std::to_string(dpi) + " DPI");
      platform::SetDpiSetting(dpi);
      Model.ModelCode = static_cast<DeviceModel>(model);
      ScriptedMainWindow dlg;
      dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
      dlg.ShowStartupDialog = false;
      std::vector<std::string> outside;
      int shown = 0;
      dlg.Script = [&] {
        CRect client;
        dlg.GetClientRect(&client);
        auto check = [&](int id) {
          if (!Shown(dlg, id)) return;
          ++shown;
          const CRect r = ClientRectOf(dlg, id);
          if (r.left < client.left || r.top < client.top || r.right > client.right ||
              r.bottom > client.bottom)
            outside.push_back(std::to_string(id) + " at " + RectText(r));
        };
        for (int i = 0; i < kOutputCount; ++i) {
          // Six leaves the link buttons of CH7..CH12 shown, placed right of the window.
          if (i < UsedOutputs(LayoutOfModel(static_cast<DeviceModel>(model))))
            for (const int* ids : {ChannelSelectIds, GainEditIds, LevelSliderIds, MuteButtonIds,
                                   PhaseButtonIds, LinkButtonIds, DelayEditIds, DelayUnitIds, DelayLabelIds})
              check(ids[i]);
          for (int j = 0; j < kInputCount; ++j) {
            check(MixButtonIds[i][j]);
            check(MixLabelIds[i][j]);
          }
        }
        return true;
      };
      dlg.DoModal();
      platform::SetDpiSetting(0);
      EXPECT_GT(shown, 0);
      EXPECT_TRUE(outside.empty()) << outside.size() << " outside the client area, the first "
                                   << (outside.empty() ? "" : outside.front());
      ResetProgramToLoadState();
    }
  }
}

TEST_F(DeviceLayout, TheConnectionPictureAndItsLabelClearTheMasterFaderAtEveryClass) {
  for (int dpi : {96, 144, 192}) {
    SCOPED_TRACE(std::to_string(dpi) + " DPI");
    platform::SetDpiSetting(dpi);
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    CRect fader, picture, label, client;
    dlg.Script = [&] {
      fader = ClientRectOf(dlg, kMasterSliderId);
      picture = ClientRectOf(dlg, kUsbPictureId);
      label = ClientRectOf(dlg, kConnectionLabelId);
      dlg.GetClientRect(&client);
      return true;
    };
    dlg.DoModal();
    platform::SetDpiSetting(0);
    EXPECT_GE(picture.left, fader.right) << "picture " << RectText(picture) << ", fader " << RectText(fader);
    EXPECT_GE(label.left, picture.right) << "label " << RectText(label) << ", picture " << RectText(picture);
    EXPECT_LE(label.right, client.right) << "label " << RectText(label);
    ResetProgramToLoadState();
  }
}

TEST_F(DeviceLayout, ALaterPassKeepsEveryLabelItKeepsVisibleWithItsNewText) {
  platform::SetDpiSetting(96);
  LayoutWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  std::set<int> hidden;
  CString hi1, btLeft;
  dlg.Script = [&] {
    // Twelve, then Ten and, with the USB source, Ten again: each pass re-texts labels.
    Model.ModelCode = DeviceModel::kTen;
    dlg.ApplyDeviceLayout();
    Model.InputSource = 9;
    dlg.ApplyDeviceLayout();
    for (int i = 0; i < 10; ++i)
      for (int j = 0; j < kInputCount; ++j)
        if (!Shown(dlg, MixLabelIds[i][j])) hidden.insert(MixLabelIds[i][j]);
    hi1 = platform::test::WindowText(platform::test::FindChild(dlg, MixLabelIds[0][0]));
    btLeft = platform::test::WindowText(platform::test::FindChild(dlg, MixLabelIds[3][10]));
    return true;
  };
  dlg.DoModal();
  platform::SetDpiSetting(0);
  EXPECT_TRUE(hidden.empty()) << hidden.size() << " labels hidden, the first " << *hidden.begin();
  EXPECT_EQ(hi1, L"Hi.1");
  EXPECT_EQ(btLeft, L"USB-L");
}

// The matrix labels take the long input names on every model but the twelve-output one (code 2),
// which takes the short ones; a later pass for the same model with the Bluetooth source renames
// only BT-L and BT-R, to their short names whatever the model.
TEST_F(DeviceLayout, TheMatrixLabelsTakeTheLongNamesButOnTheTwelveOutputModelTheShortOnes) {
  // CH1's labels of inputs 0..5, 8..13 (the AUX labels keep their texts).
  constexpr int kInputs[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13};
  struct Pass {
    int ModelCode;
    int Source;
    std::vector<std::wstring> English, Chinese;
  };
  const std::vector<std::wstring> longEnglish = {L"Hi.1",  L"Hi.2",  L"Hi.3", L"Hi.4", L"Hi.5", L"Hi.6",
                                                 L"Opt-L", L"Opt-R", L"BT-L", L"BT-R", L"Hi.7", L"Hi.8"};
  const std::vector<std::wstring> shortEnglish = {L"Hi.1",  L"Hi.2",  L"Hi.3", L"Hi.4", L"Hi.5", L"Hi.6",
                                                  L"OPT-L", L"OPT-R", L"BT-L", L"BT-R", L"Hi.7", L"Hi.8"};
  const std::vector<std::wstring> longChinese = {L"高电平1", L"高电平2", L"高电平3", L"高电平4",
                                                 L"高电平5", L"高电平6", L"光纤左",  L"光纤右",
                                                 L"蓝牙左",  L"蓝牙右",  L"高电平7", L"高电平8"};
  const std::vector<std::wstring> shortChinese = {L"高1",  L"高2",  L"高3",  L"高4",  L"高5", L"高6",
                                                  L"光左", L"光右", L"蓝左", L"蓝右", L"高7", L"高8"};
  std::vector<std::wstring> btShortChinese = longChinese;
  btShortChinese[8] = L"蓝左";
  btShortChinese[9] = L"蓝右";
  const Pass passes[] = {
      {2, 1, shortEnglish, shortChinese}, {0, 1, longEnglish, longChinese},
      {3, 1, longEnglish, longChinese},   {2, 1, shortEnglish, shortChinese},
      {3, 1, longEnglish, longChinese},   {3, 3, longEnglish, btShortChinese},
  };
  for (const LANGID language : {LANGID{1033}, LANGID{2052}}) {
    SCOPED_TRACE(language);
    UiLanguageId = language;
    SetThreadUILanguage(language);
    platform::SetDpiSetting(96);
    LayoutWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    std::vector<std::vector<std::wstring>> shown;
    dlg.Script = [&] {
      for (const Pass& pass : passes) {
        Model.ModelCode = static_cast<DeviceModel>(pass.ModelCode);
        Model.InputSource = pass.Source;
        dlg.ApplyDeviceLayout();
        std::vector<std::wstring> row;
        for (int input : kInputs)
          row.emplace_back(platform::test::WindowText(platform::test::FindChild(dlg, MixLabelIds[0][input])));
        shown.push_back(row);
      }
      Model.InputSource = kSourceHighLevel;
      return true;
    };
    dlg.DoModal();
    platform::SetDpiSetting(0);
    ASSERT_EQ(shown.size(), std::size(passes));
    for (std::size_t i = 0; i < std::size(passes); ++i)
      EXPECT_EQ(shown[i], language == 1033 ? passes[i].English : passes[i].Chinese)
          << "pass " << i << ": model " << passes[i].ModelCode << ", source " << passes[i].Source;
    ResetProgramToLoadState();
  }
}

TEST_F(DeviceLayout, ASelectionBeyondTheSixOutputsMovesToCh1WithItsEqAndTheCurveView) {
  platform::SetDpiSetting(96);
  LayoutWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  int selected = -1, overlay = -1;
  int ch1Gain = -1;
  dlg.Script = [&] {
    Model.BandGains[8][4] = 20;
    Model.CurrentChannel = 8;
    dlg.RefreshCurveView(FALSE);
    dlg.CurveView.ToggleOverlayChannel(9);
    dlg.CurveView.ToggleOverlayChannel(1);
    Model.ModelCode = DeviceModel::kSix;
    dlg.ApplyDeviceLayout();
    selected = Model.CurrentChannel;
    overlay = dlg.CurveView.GetOverlayMask();
    // The curve sync reads the view back into the selected output.
    dlg.SendMessage(WM_TIMER, TIMER_CURVE_SYNC);
    dlg.SendMessage(WM_TIMER, TIMER_CURVE_SYNC);
    ch1Gain = Model.BandGains[0][4];
    return true;
  };
  dlg.DoModal();
  platform::SetDpiSetting(0);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(overlay, 0x002) << "CH10 leaves the overlay, CH2 stays";
  EXPECT_EQ(ch1Gain, kGainCodeFlat) << "CH9's curve was not written into CH1";
  EXPECT_EQ(Model.BandGains[8][4], 20);
}

TEST_F(DeviceLayout, LaterPassesShowAndHideByTheNewModelAndLeaveTheRestAsTheyWere) {
  platform::SetDpiSetting(96);
  Model.ModelCode = DeviceModel::kSix;
  Model.DeviceFlags = 0x40;
  LayoutWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Model 4 ends the script: it shows no column of the twelve its layout counts, so the window
  // does not agree with the model at the end (as the test wants).
  dlg.AgreesAtTheEnd = false;
  bool sixAux3 = true, tenCh7 = false, tenCh1Hi5 = true, tenCh11 = true, m4Ch7 = true;
  SIZE m4Window = {};
  dlg.Script = [&] {
    sixAux3 = Shown(dlg, MixButtonIds[0][14]);
    Model.ModelCode = DeviceModel::kTen;
    dlg.ApplyDeviceLayout();
    tenCh7 =
        Shown(dlg, ChannelSelectIds[6]) && Shown(dlg, MixButtonIds[6][4]) && Shown(dlg, LinkButtonIds[6]);
    tenCh1Hi5 = Shown(dlg, MixButtonIds[0][4]);
    tenCh11 = Shown(dlg, ChannelSelectIds[10]) || Shown(dlg, LinkButtonIds[10]);
    Model.ModelCode = DeviceModel::kSix;
    dlg.ApplyDeviceLayout();
    Model.ModelCode = DeviceModel::kG;
    dlg.ApplyDeviceLayout();
    m4Ch7 = Shown(dlg, ChannelSelectIds[6]);
    CRect window;
    dlg.GetWindowRect(&window);
    m4Window = {window.Width(), window.Height()};
    return true;
  };
  dlg.DoModal();
  platform::SetDpiSetting(0);
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_FALSE(sixAux3) << "the alternative input layout hides AUX3 on Six";
  EXPECT_TRUE(tenCh7);
  EXPECT_FALSE(tenCh1Hi5) << "Ten leaves CH1..CH6 as Six left them";
  EXPECT_FALSE(tenCh11);
  EXPECT_FALSE(m4Ch7) << "model 4 takes the Twelve picture but shows no control";
  EXPECT_EQ(m4Window.cx, 1264);
  EXPECT_EQ(m4Window.cy, 702);
}

TEST_F(DeviceLayout, TwelveFramesAtClass4WithTheSelectedOneLight) {
  platform::SetDpiSetting(192);
  LayoutWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  std::string top;
  dlg.Script = [&] {
    Model.CurrentChannel = 11;
    dlg.DrawChannelFrames();
    platform::FlushDisplay();
    const platform::test::WindowSnapshot shown(dlg.GetSafeHwnd());
    if (shown.Empty()) return true;
    const auto at = [&](int x, int y) { return shown.Argb(x, y) & 0xFFFFFF; };
    // The corners of the first and the last (selected) frame: 19..204 and 2142..2327, 959..1436.
    for (POINT p :
         {POINT{19, 959}, POINT{204, 1436}, POINT{2142, 959}, POINT{2327, 1436}, POINT{2328, 959}}) {
      const std::uint32_t c = at(p.x, p.y);
      top += c == 0x434343 ? 'd' : c == 0x787878 ? 'l' : '.';
    }
    return true;
  };
  dlg.DoModal();
  platform::SetDpiSetting(0);
  EXPECT_EQ(top, "ddll.");
}

// The link stores a new device's model before the window hears of it and lays itself out. A paint
// of a piece of the window's background in between draws the channel frames around the columns as
// they stand: frames of the new model's layout would cut through controls that do not paint again.
// Once the model is back to the laid-out one, every control agrees with it, its pixels included.
struct LeadingModel {
  const char* Name;
  int LaidOut;
  int Stored;
};

const LeadingModel kLeadingModels[] = {
    {"TwelveLaidOutTenStored", 2, 3},
    {"TenLaidOutTwelveStored", 3, 2},
    {"TenLaidOutSixStored", 3, 0},
    {"SixLaidOutTenStored", 0, 3},
};

void PrintTo(const LeadingModel& c, std::ostream* out) {
  *out << c.Name;
}

class FramesOfTheLaidOutModel : public MainWindowTest, public ::testing::WithParamInterface<LeadingModel> {};

TEST_P(FramesOfTheLaidOutModel, APaintBeforeTheRelayoutLeavesTheControlsWhole) {
  const LeadingModel& c = GetParam();
  for (int dpi : {96, 144, 192}) {
    SCOPED_TRACE(std::to_string(dpi) + " DPI");
    platform::SetDpiSetting(dpi);
    Model.ModelCode = static_cast<DeviceModel>(c.LaidOut);
    LayoutWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    std::string left = "not checked";
    dlg.Script = [&] {
      Model.ModelCode = static_cast<DeviceModel>(c.Stored);
      dlg.RedrawWindow(CRect(0, 0, 4, 4), nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
      // The identification goes no further: the window stays laid out as it was, and the
      // check below judges it against that model.
      Model.ModelCode = static_cast<DeviceModel>(c.LaidOut);
      left = Describe(WindowDisagreements(dlg));
      return true;
    };
    dlg.AgreesAtTheEnd = false;
    dlg.DoModal();
    EXPECT_EQ(left, "");
    platform::SetDpiSetting(0);
    ResetProgramToLoadState();
  }
}

INSTANTIATE_TEST_SUITE_P(Models, FramesOfTheLaidOutModel, ::testing::ValuesIn(kLeadingModels),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace main_window_test
