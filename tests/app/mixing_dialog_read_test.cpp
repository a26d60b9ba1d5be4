// A read of the device while the input mixing dialog is open: the dialog's cells show the levels
// read, so a cell left afterwards does not store its old text back over them.
#include "main_window_fixture.h"
#include "model/images.h"
#include "model/inputs.h"
#include "model/model.h"
#include "model/values.h"
#include "resources/resource_ids.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"
#include "ui/window_messages.h"

namespace main_window_test {
namespace {

using MixingDialogRead = MainWindowTest;

TEST_F(MixingDialogRead, TheOpenDialogShowsTheLevelsOfARead) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  constexpr int kInputBit = 1;  // the first input
  int stage = 0;
  CString before, after;
  int sliderAfter = -1;
  dlg.Script = [&] {
    HWND mixing = platform::test::TopModalWindow();
    HWND cell = mixing ? platform::test::FindChild(mixing, ChInputVolEditIds[0][0]) : nullptr;
    switch (stage) {
      case 0:
        // The click runs the dialog's loop, inside which the script goes on.
        ++stage;
        dlg.PostMessage(WM_COMMAND, MAKEWPARAM(kInputVolButtonId, BN_CLICKED),
                        reinterpret_cast<LPARAM>(platform::test::FindChild(dlg, kInputVolButtonId)));
        return false;
      case 1: {
        if (cell == nullptr) return false;
        before = platform::test::WindowText(cell);
        // The device holds level 12 for output 1's first input; the model still holds 0.
        const int held = GetMixLevel(0, kInputBit);
        StoreMixLevel(0, kInputBit, 12);
        PackParamImage();
        PackSystemBlock();
        StoreMixLevel(0, kInputBit, held);
        dlg.SendMessage(WM_PARAM_IMAGE_READ);
        dlg.SendMessage(WM_SYSTEM_BLOCK_READ);
        after = platform::test::WindowText(cell);
        sliderAfter = static_cast<int>(
            ::SendMessageW(platform::test::FindChild(mixing, ChInputVolSliderIds[0][0]), TBM_GETPOS, 0, 0));
        ::PostMessageW(mixing, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ++stage;
        return false;
      }
      default:
        return mixing == dlg.GetSafeHwnd();
    }
  };
  dlg.DoModal();
  EXPECT_EQ(before, L"0dB");
  EXPECT_EQ(GetMixLevel(0, kInputBit), 12) << "the read's level is the model's";
  EXPECT_EQ(after, L"-12dB");
  EXPECT_EQ(sliderAfter, 12);
}

}  // namespace
}  // namespace main_window_test
