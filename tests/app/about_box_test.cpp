// The About box: the application version, the device's ID text (whole at its 14 characters, empty
// before any device) and the media version only once the device has sent it; the main window
// opens it from its system menu's "About" item; painting it again loads no picture.
#include "app/aboutdlg.h"
#include "app/app_version.h"
#include "link/reply_dispatch.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/static_ctrl.h"
#include "platform/ui_controls.h"
#include "resources/resource_ids.h"
#include "shown_controls.h"

#include <cstring>
#include <functional>
#include <span>
#include <string>

namespace main_window_test {
namespace {

// Control ids in the box whose text or visibility the tests read.
constexpr int kDeviceIdValue = 1254;
constexpr int kAppVersionValue = 1255;
constexpr int kMediaVersionValue = 1257;
constexpr int kMediaLabel = 1791;

// The box alone; `look` runs inside its loop, then Enter closes it.
INT_PTR RunAlone(const std::function<void(CAboutDlg&)>& look) {
  platform::RegisterStandardControls();
  CAboutDlg about;
  // Posted before DoModal, which does not return until the box closes; the task then runs inside
  // the modal loop. Capturing by reference works because the box and the callback both outlive
  // that loop.
  platform::test::PostToUiThread([&] {
    // Painting and pending messages are finished first, so the callback sees the box in its
    // settled state.
    about.UpdateWindow();
    platform::PumpPending();
    look(about);
    platform::test::PressKey(VK_RETURN);
  });
  return about.DoModal();
}

using AboutBox = MainWindowTest;

// Each case sets up the model, runs the box once and compares what it showed. The ID line is
// expected to be present but empty without a device, while the media line and its label are
// expected to be hidden together.
TEST_F(AboutBox, ShowsTheVersionsOfTheProgramAndOfTheDeviceItKnows) {
  struct Case {
    const char* What;
    const char* DeviceId;  // nullptr: no device identified
    const char* Media;     // nullptr: no media version received
    const wchar_t* ShownId;
    const wchar_t* ShownMedia;  // nullptr: the line is hidden
  };
  const Case cases[] = {
      {"before any device", nullptr, nullptr, L"", nullptr},
      {"an ID text of 14 characters", "VD2-DSP12-0417", nullptr, L"VD2-DSP12-0417", nullptr},
      {"with the media version", "VD6-DSP6", "MV2.05-0716", L"VD6-DSP6", L"MV2.05-0716"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Keeps one case's ID text and media flag from reaching the next.
    ResetProgramToLoadState();
    // The span leaves out the terminating zero, so the second case passes exactly 14 characters.
    if (c.DeviceId) Model.DeviceIdText.Set(std::span<const char>(c.DeviceId, std::strlen(c.DeviceId)));
    if (c.Media) {
      Model.MediaVersionText.Set(std::span<const char>(c.Media, std::strlen(c.Media)));
      MediaVersionReceived = 1;
    }
    // Filled while the box is open, because its controls no longer exist once RunAlone returns.
    CString app, id, media;
    bool mediaShown = false, mediaLabelShown = false;
    EXPECT_EQ(RunAlone([&](CAboutDlg& about) {
                app = ItemText(about, kAppVersionValue);
                id = ItemText(about, kDeviceIdValue);
                media = ItemText(about, kMediaVersionValue);
                mediaShown = Shown(about, kMediaVersionValue);
                mediaLabelShown = Shown(about, kMediaLabel);
              }),
              IDOK);
    EXPECT_EQ(app, CString(kAppVersionText));
    EXPECT_EQ(id, CString(c.ShownId));
    EXPECT_EQ(mediaShown, c.ShownMedia != nullptr);
    EXPECT_EQ(mediaLabelShown, c.ShownMedia != nullptr);
    // The text of a hidden line is left unchecked.
    if (c.ShownMedia) {
      EXPECT_EQ(media, CString(c.ShownMedia));
    }
  }
}

// The script opens the box on its first call and returns true on a later call, once the box has
// closed. Two flags steer it: opened limits it to one opening, and open marks the time the box is
// up.
TEST_F(AboutBox, TheSystemMenusAboutItemOfTheMainWindowOpensIt) {
  ScriptedMainWindow dlg;
  AsMainWindow main(dlg);
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  std::wstring lastItem;
  UINT lastId = 0;
  bool opened = false;
  bool open = false;
  CString version;
  dlg.Script = [&] {
    // The script may be called again from the About box's own message loop; it must then neither
    // open a second box nor report that it is done.
    if (open) return false;
    if (!opened) {
      const HMENU menu = dlg.GetSystemMenu(FALSE)->m_hMenu;
      // Menu positions count from zero, so the last item is at count - 1.
      const int last = GetMenuItemCount(menu) - 1;
      wchar_t text[32] = {};
      GetMenuStringW(menu, static_cast<UINT>(last), text, 32, MF_BYPOSITION);
      lastItem = text;
      lastId = GetMenuItemID(menu, last);
      opened = open = true;
      // Posted before the command is sent, since SendMessage returns only after the box has
      // closed; this task reads the text and closes it.
      platform::test::PostToUiThread([&] {
        version = ItemText(platform::test::TopModalWindow(), kAppVersionValue);
        platform::test::PressKey(VK_ESCAPE);
      });
      dlg.SendMessage(WM_SYSCOMMAND, kAboutSystemCommand);
      open = false;
      return false;
    }
    return true;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(lastItem, L"About");
  EXPECT_EQ(lastId, kAboutSystemCommand);
  EXPECT_EQ(version, CString(kAppVersionText)) << "the About box opened above the window";
}

TEST_F(AboutBox, PaintingItAgainLoadsNoPictureAndItsEndReleasesEveryOne) {
  const int before = platform::LiveObjectCount(platform::GdiKind::kBitmap);
  // Both counts start equal, so their comparison alone would pass if the callback never ran; the
  // null check on firstShown catches that.
  int afterFirstPaint = -1, afterRepaints = -1;
  HBITMAP firstShown = nullptr, lastShown = nullptr;
  RunAlone([&](CAboutDlg& about) {
    CStatic* picture = static_cast<CStatic*>(about.GetDlgItem(kAboutLogoId));
    firstShown = picture->GetBitmap();
    afterFirstPaint = platform::LiveObjectCount(platform::GdiKind::kBitmap);
    // Twenty rounds make even one picture kept per paint show up as 20 extra objects.
    for (int i = 0; i < 20; ++i) {
      about.Invalidate();
      // Paints at once; without it the repeated invalidations would merge into a single paint.
      about.UpdateWindow();
    }
    afterRepaints = platform::LiveObjectCount(platform::GdiKind::kBitmap);
    lastShown = picture->GetBitmap();
  });
  EXPECT_NE(firstShown, nullptr);
  // The same handle also rules out a repaint that swaps in a new picture and frees the old one,
  // which the count would miss.
  EXPECT_EQ(lastShown, firstShown);
  EXPECT_EQ(afterRepaints, afterFirstPaint);
  // The first count was taken before the box was created, so equality means its end gave back
  // every bitmap it had added.
  EXPECT_EQ(platform::LiveObjectCount(platform::GdiKind::kBitmap), before);
}

}  // namespace
}  // namespace main_window_test
