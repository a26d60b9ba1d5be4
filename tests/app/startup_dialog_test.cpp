// The start-up dialog as the program starts: without a device it waits, its searching dots
// lighting in turn, with the main window not yet shown, until the user goes on offline with six
// outputs by Enter or its Enter button; a device that identifies itself ends it by itself and the
// window is laid out for that device; Cancel and Esc end the program; a device lost while it is
// open opens no second one; a window closed while it is open ends it; at every DPI class it takes
// its size with every control inside it; and painting it again loads no picture.
#include "app/dialoglogo.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/static_ctrl.h"
#include "platform/ui_controls.h"
#include "resources/resource_ids.h"
#include "shown_controls.h"
#include "start_against_device.h"
#include "ui/dpi.h"
#include "ui/window_messages.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int kEnterButton = 1540;
constexpr int kModelButton = 1541;
constexpr int kModelLabel = 1544;
constexpr int kOfflineHint = 1548;

CRect ClientRectIn(HWND parent, int id) {
  HWND child = platform::test::FindChild(parent, id);
  CRect r = platform::test::WindowRect(child);
  POINT origin = platform::test::ClientPointOnScreen(parent, POINT{0, 0});
  r.OffsetRect(-origin.x, -origin.y);
  return r;
}

void ClickCentre(HWND control) {
  CRect r;
  ::GetClientRect(control, &r);
  platform::test::ClickWindow(control, r.CenterPoint());
}

using StartupDialog = MainWindowTest;

TEST_F(StartupDialog, WithoutADeviceItWaitsUntilEnterOrItsButtonGoesOnWithSixOutputs) {
  enum class Way { kEnterKey, kEnterButton };
  for (Way way : {Way::kEnterKey, Way::kEnterButton}) {
    SCOPED_TRACE(way == Way::kEnterKey ? "the Enter key" : "the Enter button");
    ResetProgramToLoadState();
    ScriptedMainWindow dlg;
    dlg.ScriptsTheStart = true;
    AsMainWindow main(dlg);
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    const auto start = steady_clock::now();
    std::set<int> dotsLit;
    bool windowShownWhileWaiting = false;
    int modelWhileWaiting = -1;
    int relayoutWhileWaiting = -1;
    bool wentOn = false;
    CRect window;
    bool ch6Shown = false, ch7Shown = true;
    dlg.Script = [&] {
      CDialogLogo* logo = OpenStartupDialog();
      if (!wentOn) {
        if (logo == nullptr) return false;
        dotsLit.insert(logo->WaitingPhase());
        windowShownWhileWaiting = windowShownWhileWaiting || platform::test::Visible(dlg);
        // It goes on waiting, its dots lit in turn, until the user says so; under load the dialog
        // may open late in the first second and a dot's turn may pass unseen, so the script waits
        // for every dot as well as for the time.
        if (dotsLit.size() < 3 || steady_clock::now() - start < milliseconds(1500)) return false;
        modelWhileWaiting = static_cast<int>(Model.ModelCode.load());
        relayoutWhileWaiting = RelayoutRequest;
        if (way == Way::kEnterKey)
          platform::test::PressKey(VK_RETURN);
        else
          ClickCentre(platform::test::FindChild(*logo, kEnterButton));
        wentOn = true;
        return false;
      }
      if (logo != nullptr || !platform::test::Visible(dlg)) return false;
      dlg.GetWindowRect(&window);
      ch6Shown = Shown(dlg, ChannelSelectIds[5]);
      ch7Shown = Shown(dlg, ChannelSelectIds[6]);
      return true;
    };
    dlg.DoModal();
    EXPECT_FALSE(dlg.TimedOut);
    EXPECT_FALSE(windowShownWhileWaiting) << "the main window waits behind the dialog";
    EXPECT_EQ(dotsLit, (std::set<int>{0, 1, 2})) << "each dot lit in turn";
    EXPECT_EQ(modelWhileWaiting, 2) << "nothing chosen while it waits";
    EXPECT_EQ(relayoutWhileWaiting, 0);
    EXPECT_EQ(Model.ModelCode.load(), DeviceModel::kSix);
    EXPECT_EQ(RelayoutRequest, 1) << "a device identified later lays the window out again";
    EXPECT_EQ(Model.RouteMasks[2], 0x4504) << "the six-output routing defaults";
    EXPECT_EQ(Model.RouteMasks[6], 0);
    EXPECT_EQ(window.Width(), 1264) << "the six-output window";
    EXPECT_EQ(window.Height(), 674);
    EXPECT_TRUE(ch6Shown);
    EXPECT_FALSE(ch7Shown);
  }
}

TEST_F(StartupDialog, ADeviceThatIdentifiesItselfEndsItByItselfAndTheWindowTakesItsModel) {
  const DeviceStart start = StartAgainstDevice("VDA-DSP10");
  EXPECT_FALSE(start.TimedOut);
  EXPECT_TRUE(start.StartupDialogSeen);
  EXPECT_EQ(Model.ModelCode.load(), DeviceModel::kTen);
  EXPECT_EQ(RelayoutRequest, 0);
  EXPECT_EQ(start.Window.Width(), 1264) << "the ten-output window";
  EXPECT_EQ(start.Window.Height(), 732);
}

TEST_F(StartupDialog, CancelAndEscEndTheProgramBeforeTheWindowIsShown) {
  enum class Way { kEscKey, kCancelButton };
  for (Way way : {Way::kEscKey, Way::kCancelButton}) {
    SCOPED_TRACE(way == Way::kEscKey ? "Esc" : "Cancel");
    ResetProgramToLoadState();
    ScriptedMainWindow dlg;
    dlg.ScriptsTheStart = true;
    AsMainWindow main(dlg);
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    bool pressed = false;
    bool windowShown = false;
    dlg.Script = [&] {
      windowShown = windowShown || platform::test::Visible(dlg);
      CDialogLogo* logo = OpenStartupDialog();
      if (logo == nullptr || pressed) return false;
      if (way == Way::kEscKey)
        platform::test::PressKey(VK_ESCAPE);
      else
        ClickCentre(platform::test::FindChild(*logo, IDCANCEL));
      pressed = true;
      return false;
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.TimedOut) << "the program ended without the script's close";
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(windowShown);
    EXPECT_EQ(Model.ModelCode.load(), DeviceModel::kTwelve);
    EXPECT_EQ(RelayoutRequest, 0);
  }
}

TEST_F(StartupDialog, AClosedWindowEndsItWithTheProgram) {
  ScriptedMainWindow dlg;
  dlg.ScriptsTheStart = true;
  AsMainWindow main(dlg);
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  bool closed = false;
  dlg.Script = [&] {
    if (closed || OpenStartupDialog() == nullptr) return false;
    // As the link's close request does.
    dlg.PostMessage(WM_CLOSE);
    closed = true;
    return false;
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(dlg.TimedOut) << "the start-up dialog ended with the window";
}

// How many start-up dialogs opened and how many were open at once.
class StartupDialogsOpened {
 public:
  StartupDialogsOpened() {
    Id = platform::AddModalObserver([this](HWND window, bool entering) {
      if (!IsStartupDialog(window)) return;
      Open += entering ? 1 : -1;
      if (entering) ++Opened;
      MostAtOnce = std::max(MostAtOnce, Open);
    });
  }
  ~StartupDialogsOpened() { platform::RemoveModalObserver(Id); }

  int Opened = 0;
  int Open = 0;
  int MostAtOnce = 0;

 private:
  int Id = 0;
};

TEST_F(StartupDialog, ADeviceLostWhileItIsOpenOpensNoSecondOne) {
  ScriptedMainWindow dlg;
  dlg.ScriptsTheStart = true;
  AsMainWindow main(dlg);
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  StartupDialogsOpened dialogs;
  int step = 0;
  int ticks = 0;
  dlg.Script = [&] {
    CDialogLogo* logo = OpenStartupDialog();
    switch (step) {
      case 0:
        // The first dialog, at start: two losses while it is open.
        if (logo == nullptr) return false;
        dlg.PostMessage(WM_DEVICE_LOST);
        dlg.PostMessage(WM_DEVICE_LOST);
        ++step;
        return false;
      case 1:
        if (++ticks < 10) return false;
        platform::test::PressKey(VK_RETURN);
        ++step;
        return false;
      case 2:
        // Once it has closed, the next loss opens it again.
        if (logo != nullptr || !platform::test::Visible(dlg)) return false;
        dlg.PostMessage(WM_DEVICE_LOST);
        ++step;
        return false;
      case 3:
        if (logo == nullptr) return false;
        platform::test::PressKey(VK_RETURN);
        ++step;
        return false;
      default:
        return logo == nullptr && dialogs.Open == 0;
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(dialogs.MostAtOnce, 1) << "never one above another";
  EXPECT_EQ(dialogs.Opened, 2) << "at start, and for the loss after it had closed";
}

// The dialog alone, as its caller runs it; `look` runs inside its loop, then it ends.
void RunAlone(int dpi, const std::function<void(CDialogLogo&)>& look) {
  platform::SetDpiSetting(dpi);
  ScreenDpiX = dpi;
  CDialogLogo logo;
  platform::test::PostToUiThread([&] {
    logo.UpdateWindow();
    platform::PumpPending();
    look(logo);
    logo.EndDialog(IDCANCEL);
  });
  logo.DoModal();
  platform::SetDpiSetting(96);
  ScreenDpiX = 0;
}

bool Inside(const CRect& inner, const CRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST_F(StartupDialog, AtEveryClassItTakesItsSizeWithTheLogoAtItsCornerAndEveryControlInside) {
  platform::RegisterStandardControls();
  struct ClassCase {
    int Dpi;
    SIZE Size;
    POINT LogoCorner;
  };
  const ClassCase cases[] = {{96, {450, 234}, {102, 60}},
                             {120, {540, 272}, {122, 66}},
                             {144, {675, 351}, {158, 80}},
                             {168, {776, 400}, {180, 90}},
                             {192, {900, 450}, {220, 110}}};
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Dpi) + " DPI");
    CRect client, logoPlace;
    std::vector<std::pair<int, CRect>> row;
    std::vector<std::string> outside;
    RunAlone(c.Dpi, [&](CDialogLogo& logo) {
      logo.GetClientRect(&client);
      logoPlace = ClientRectIn(logo, kStartupLogoId);
      for (int id : {IDCANCEL, kOfflineHint, kModelButton, kModelLabel, kEnterButton, kStartupLogoId}) {
        const CRect r = ClientRectIn(logo, id);
        if (!Inside(r, client)) outside.push_back(std::to_string(id) + " at " + RectText(r));
        if (id != IDCANCEL && id != kStartupLogoId) row.emplace_back(id, r);
      }
    });
    EXPECT_EQ(client.Width(), c.Size.cx);
    EXPECT_EQ(client.Height(), c.Size.cy);
    EXPECT_EQ(logoPlace.TopLeft(), CPoint(c.LogoCorner));
    EXPECT_TRUE(outside.empty()) << outside.size() << " outside, the first " << outside.front();
    // The offline row: left to right without overlap, below the logo.
    for (std::size_t i = 0; i < row.size(); ++i) {
      EXPECT_GE(row[i].second.top, logoPlace.bottom) << row[i].first;
      if (i > 0) {
        EXPECT_LE(row[i - 1].second.right, row[i].second.left) << row[i].first;
      }
    }
  }
}

TEST_F(StartupDialog, PaintingItAgainLoadsNoPictureAndItsEndReleasesEveryOne) {
  platform::RegisterStandardControls();
  const int before = platform::LiveObjectCount(platform::GdiKind::kBitmap);
  int afterFirstPaint = -1, afterRepaints = -1;
  HBITMAP firstShown = nullptr, lastShown = nullptr;
  RunAlone(96, [&](CDialogLogo& logo) {
    CStatic* picture = static_cast<CStatic*>(logo.GetDlgItem(kStartupLogoId));
    firstShown = picture->GetBitmap();
    afterFirstPaint = platform::LiveObjectCount(platform::GdiKind::kBitmap);
    for (int i = 0; i < 20; ++i) {
      logo.Invalidate();
      logo.UpdateWindow();
    }
    afterRepaints = platform::LiveObjectCount(platform::GdiKind::kBitmap);
    lastShown = picture->GetBitmap();
  });
  EXPECT_NE(firstShown, nullptr);
  EXPECT_EQ(lastShown, firstShown) << "the picture is not swapped on a paint";
  EXPECT_EQ(afterRepaints, afterFirstPaint);
  EXPECT_EQ(platform::LiveObjectCount(platform::GdiKind::kBitmap), before);
}

}  // namespace
}  // namespace main_window_test
