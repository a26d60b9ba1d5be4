// The file dialog and the device preset dialogs with the program's skin at DPI classes 0 and 4,
// in English and Chinese: saved as pictures for a look, and checked for captions on their faces.
#include "app/dpi.h"
#include "platform/display.h"
#include "platform/modal.h"
#include "platform/paint.h"
#include "platform/paint_dc.h"
#include "platform/thread_language.h"
#include "platform/ui_controls.h"
#include "presets/dialogfile.h"
#include "presets/importmodedsp.h"
#include "presets/savemodetodsp.h"
#include "test_support/test_seams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

struct Shot {
  int Dpi;
  LANGID Language;
};

template <class Dialog>
void Snap(Dialog& dlg, const std::string& name) {
  std::system(("mkdir -p " + std::string(SNAPSHOT_DIR)).c_str());
  platform::test::PostToUiThread([&] {
    dlg.UpdateWindow();
    platform::PumpPending();
    EXPECT_TRUE(
        platform::SaveWindowPng(dlg.m_hWnd, (std::string(SNAPSHOT_DIR) + "/" + name + ".png").c_str()));
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(PresetDialogSnapshots, EveryDialogAtClassesZeroAndFourInBothLanguages) {
  platform::test::SetUiThread();
  platform::RegisterStandardControls();
  for (const Shot& shot : {Shot{96, 1033}, Shot{96, 2052}, Shot{192, 1033}, Shot{192, 2052}}) {
    platform::SetDpiSetting(shot.Dpi);
    ScreenDpiX = shot.Dpi;
    SetThreadUILanguage(shot.Language);
    const std::string suffix = "-" + std::to_string(shot.Dpi) + (shot.Language == 2052 ? "-zh" : "-en");
    ModeNameRows names{};
    const char first[] = "Stage 1";
    std::copy(first, first + 7, names[1].begin());
    CDialogFile file;
    Snap(file, "dialog-file" + suffix);
    CImportModeDsp import(1, names);
    Snap(import, "dialog-import-mode" + suffix);
    CSaveModeToDsp save(1, names);
    Snap(save, "dialog-save-mode" + suffix);
  }
  platform::SetDpiSetting(96);
  ScreenDpiX = 0;
  SetThreadUILanguage(0);
}

// The width each label of a slot dialog needs for its text in its own font, and the width it has.
struct LabelFit {
  int Id;
  int Needed;
  int Width;
};

template <class Dialog>
std::vector<LabelFit> MeasureLabels(Dialog& dlg, std::initializer_list<int> labels) {
  std::vector<LabelFit> fits;
  platform::test::PostToUiThread([&] {
    for (int id : labels) {
      HWND label = ::GetDlgItem(dlg.m_hWnd, id);
      RECT client{};
      ::GetClientRect(label, &client);
      HDC dc = ::GetDC(label);
      HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
      const CString text = platform::test::WindowText(label);
      SIZE size{};
      ::GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
      ::SelectObject(dc, old);
      ::ReleaseDC(label, dc);
      fits.push_back({id, size.cx, client.right - client.left});
    }
    dlg.EndDialog(IDCANCEL);
  });
  dlg.DoModal();
  return fits;
}

TEST(PresetDialogSnapshots, EveryLabelOfTheSlotDialogsHoldsItsWholeText) {
  platform::test::SetUiThread();
  platform::RegisterStandardControls();
  for (const Shot& shot : {Shot{96, 1033}, Shot{96, 2052}, Shot{192, 1033}, Shot{192, 2052}}) {
    platform::SetDpiSetting(shot.Dpi);
    ScreenDpiX = shot.Dpi;
    SetThreadUILanguage(shot.Language);
    ModeNameRows names{};
    CImportModeDsp import(1, names);
    CSaveModeToDsp save(1, names);
    std::vector<LabelFit> fits = MeasureLabels(import, {1493, 1494});
    for (const LabelFit& fit : MeasureLabels(save, {1491, 1492})) fits.push_back(fit);
    for (const LabelFit& fit : fits) {
      EXPECT_GT(fit.Needed, 0) << fit.Id;
      EXPECT_LE(fit.Needed, fit.Width)
          << "label " << fit.Id << " at " << shot.Dpi << " DPI in " << shot.Language;
    }
  }
  platform::SetDpiSetting(96);
  ScreenDpiX = 0;
  SetThreadUILanguage(0);
}

}  // namespace
