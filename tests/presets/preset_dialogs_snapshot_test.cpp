// The file dialog and the device preset dialogs with the program's skin at DPI classes 0 and 4,
// in English and Chinese: saved as pictures for a look, and checked for what they show (titles,
// labels, the slot and its name, and the caption painted on each button); the file dialog's
// buttons each show the caption of the action they run.
#include "controls/skin_dialog.h"
#include "look/fonts.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/modal.h"
#include "platform/paint.h"
#include "platform/paint_dc.h"
#include "platform/thread_language.h"
#include "platform/ui_controls.h"
#include "platform/winapp.h"
#include "presets/dialogfile.h"
#include "presets/importmodedsp.h"
#include "presets/savemodetodsp.h"
#include "resources/resource_ids.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"
#include "test_support/window_snapshot.h"
#include "ui/dpi.h"
#include "ui/window_messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

struct Shot {
  int Dpi;
  LANGID Language;
};

constexpr Shot kShots[] = {{96, 1033}, {96, 2052}, {192, 1033}, {192, 2052}};

// The marks of a caption in a w x h picture: the pixels brighter than the dark button faces.
using Ink = std::vector<bool>;

Ink ButtonInk(HWND button, int* w, int* h) {
  const platform::test::WindowSnapshot shown(button);
  *w = shown.Width();
  *h = shown.Height();
  const std::vector<std::uint32_t>& pixels = shown.Pixels();
  Ink ink(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) ink[i] = ((pixels[i] >> 8) & 0xFF) > 120;
  return ink;
}

// A caption drawn as the skin draws it on a w x h button, white on black: centred on one line in
// the skin font of the height given.
Ink CaptionInk(const CString& caption, int height, int w, int h) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, w, h);
  CBitmap* oldBitmap = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
  CFont font;
  look::MakeCaptionFont(font, height);
  CFont* oldFont = dc.SelectObject(&font);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.SetBkMode(TRANSPARENT);
  RECT r{0, 0, w, h};
  dc.DrawText(caption, caption.GetLength(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  Ink ink(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ink[static_cast<std::size_t>(y) * w + x] = GetGValue(dc.GetPixel(x, y)) > 128;
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBitmap);
  return ink;
}

// Which of the captions the button shows: the index of the one whose marks differ least from
// the button's, -1 when the button shows no caption or two captions fit it alike.
int ShownCaption(HWND button, const std::vector<CString>& captions, int height) {
  int w = 0, h = 0;
  const Ink shown = ButtonInk(button, &w, &h);
  int marks = 0;
  for (bool b : shown) marks += b ? 1 : 0;
  if (marks < 20) return -1;
  int best = -1, bestDiff = 0, secondDiff = 0;
  for (std::size_t c = 0; c < captions.size(); ++c) {
    const Ink drawn = CaptionInk(captions[c], height, w, h);
    int diff = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) diff += shown[i] != drawn[i] ? 1 : 0;
    if (best < 0 || diff < bestDiff) {
      secondDiff = best < 0 ? diff + 1 : bestDiff;
      best = static_cast<int>(c);
      bestDiff = diff;
    } else if (diff < secondDiff) {
      secondDiff = diff;
    }
  }
  return captions.size() > 1 && bestDiff == secondDiff ? -1 : best;
}

CString StringOf(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

std::wstring TextOf(HWND dialog, int id) {
  return std::wstring(platform::test::WindowText(::GetDlgItem(dialog, id)));
}

// The file dialog's action buttons in the order of their actions (0 load from the device, 1 save
// to it, 2 load from the PC, 3 save to it), with their captions.
struct ActionRow {
  int Button;
  const wchar_t* English;
  const wchar_t* Chinese;
};
constexpr ActionRow kActionRows[] = {
    {kLoadDspButtonId, L"Load Sound From Device", L"加载 机器预置场景"},
    {kSaveDspButtonId, L"Save Sound To Device", L"保存 机器预置场景"},
    {kLoadPcButtonId, L"Load Sound From PC", L"加载 电脑上场景"},
    {kSavePcButtonId, L"Save Sound To PC", L"保存 电脑上场景"},
};

std::vector<CString> ActionCaptions(LANGID language) {
  std::vector<CString> captions;
  for (const ActionRow& row : kActionRows)
    captions.emplace_back(language == 2052 ? row.Chinese : row.English);
  return captions;
}

int FileCaptionHeight() {
  return CSkinDialog::ForDpiClass({12, 14, 16, 18, 20});
}

// What is wrong with what the file dialog shows, one line each.
std::vector<std::string> FileDialogFaults(HWND d, LANGID language) {
  std::vector<std::string> faults;
  if (TextOf(d, kFileTitleId) != (language == 2052 ? L"场景" : L"File")) faults.push_back("the title");
  const std::vector<CString> captions = ActionCaptions(language);
  for (std::size_t i = 0; i < std::size(kActionRows); ++i) {
    const int shown = ShownCaption(::GetDlgItem(d, kActionRows[i].Button), captions, FileCaptionHeight());
    if (shown != static_cast<int>(i))
      faults.push_back("button " + std::to_string(kActionRows[i].Button) + " shows caption " +
                       std::to_string(shown) + " of the four, not " + std::to_string(i));
  }
  return faults;
}

// What is wrong with what a slot dialog opened on slot 1 named "Stage 1" shows.
std::vector<std::string> SlotDialogFaults(HWND d, LANGID language, UINT title, int slotLabel, int nameLabel) {
  std::vector<std::string> faults;
  const bool zh = language == 2052;
  if (TextOf(d, kStripTitleId) != std::wstring(StringOf(title))) faults.push_back("the title");
  if (TextOf(d, slotLabel) != (zh ? L"序号：" : L"ID：")) faults.push_back("the slot label");
  if (TextOf(d, nameLabel) != (zh ? L"名称：" : L"Name：")) faults.push_back("the name label");
  if (platform::test::ComboSelection(::GetDlgItem(d, kSlotComboId)) != 1)
    faults.push_back("the slot selected");
  if (TextOf(d, kNameEditId) != L"Stage 1") faults.push_back("the slot's name");
  const std::vector<CString> captions = {zh ? L"确定" : L"OK", zh ? L"取消" : L"Cancel"};
  if (ShownCaption(::GetDlgItem(d, IDOK), captions, ScaleDpi(12)) != 0)
    faults.push_back("the OK button's caption");
  if (ShownCaption(::GetDlgItem(d, IDCANCEL), captions, ScaleDpi(12)) != 1)
    faults.push_back("the Cancel button's caption");
  return faults;
}

// Runs the dialog, saves its picture once painted and gives `look` the painted dialog.
template <class Dialog>
void Snap(Dialog& dlg, const std::string& name, const std::function<void(HWND)>& look) {
  std::system(("mkdir -p " + std::string(SNAPSHOT_DIR)).c_str());
  platform::test::PostToUiThread([&] {
    dlg.UpdateWindow();
    platform::PumpPending();
    EXPECT_TRUE(
        platform::SaveWindowPng(dlg.m_hWnd, (std::string(SNAPSHOT_DIR) + "/" + name + ".png").c_str()));
    look(dlg.m_hWnd);
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(PresetDialogSnapshots, EveryDialogAtClassesZeroAndFourInBothLanguages) {
  platform::test::SetUiThread();
  platform::RegisterStandardControls();
  for (const Shot& shot : kShots) {
    platform::SetDpiSetting(shot.Dpi);
    ScreenDpiX = shot.Dpi;
    SetThreadUILanguage(shot.Language);
    const std::string suffix = "-" + std::to_string(shot.Dpi) + (shot.Language == 2052 ? "-zh" : "-en");
    SCOPED_TRACE(suffix);
    ModeNameRows names{};
    const char first[] = "Stage 1";
    std::copy(first, first + 7, names[1].begin());
    std::vector<std::string> file, import, save;
    CDialogFile fileDialog;
    Snap(fileDialog, "dialog-file" + suffix, [&](HWND d) { file = FileDialogFaults(d, shot.Language); });
    CImportModeDsp importDialog(1, names);
    Snap(importDialog, "dialog-import-mode" + suffix,
         [&](HWND d) { import = SlotDialogFaults(d, shot.Language, 199, 1493, 1494); });
    CSaveModeToDsp saveDialog(1, names);
    Snap(saveDialog, "dialog-save-mode" + suffix,
         [&](HWND d) { save = SlotDialogFaults(d, shot.Language, 200, 1491, 1492); });
    for (const std::string& fault : file) ADD_FAILURE() << "file dialog: " << fault;
    for (const std::string& fault : import) ADD_FAILURE() << "load dialog: " << fault;
    for (const std::string& fault : save) ADD_FAILURE() << "save dialog: " << fault;
  }
  platform::SetDpiSetting(96);
  ScreenDpiX = 0;
  SetThreadUILanguage(0);
}

// The application's main window as the file dialog sees it: it records the actions it is asked for.
class ActionRecorder : public CWnd {
 public:
  std::vector<int> Actions;

 protected:
  afx_msg LRESULT OnPresetAction(WPARAM wParam, LPARAM) {
    Actions.push_back(static_cast<int>(wParam));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ActionRecorder, CWnd)
ON_MESSAGE(WM_PRESET_ACTION, &ActionRecorder::OnPresetAction)
END_MESSAGE_MAP()

// Each of the file dialog's four buttons shows the caption of one action and, pressed, closes the
// dialog and has the main window run that action, in both languages.
TEST(FileDialog, EachButtonShowsTheCaptionOfTheActionItRuns) {
  platform::test::SetUiThread();
  platform::RegisterStandardControls();
  ActionRecorder main;
  ASSERT_TRUE(main.CreateEx(0, L"FileDialogTestMain", L"main", WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 400},
                            nullptr, 0));
  platform::SetMainWnd(&main);
  for (const Shot& shot : {kShots[0], kShots[1]}) {
    SetThreadUILanguage(shot.Language);
    SCOPED_TRACE(shot.Language);
    for (std::size_t i = 0; i < std::size(kActionRows); ++i) {
      SCOPED_TRACE(kActionRows[i].English);
      CDialogFile dlg;
      int shown = -2;
      platform::test::PostToUiThread([&] {
        dlg.UpdateWindow();
        platform::PumpPending();
        HWND button = ::GetDlgItem(dlg.m_hWnd, kActionRows[i].Button);
        shown = ShownCaption(button, ActionCaptions(shot.Language), FileCaptionHeight());
        platform::test::ClickWindow(button, POINT{4, 4});
      });
      main.Actions.clear();
      EXPECT_EQ(dlg.DoModal(), IDCANCEL);
      EXPECT_EQ(shown, static_cast<int>(i)) << "the caption painted on the button";
      EXPECT_EQ(main.Actions, std::vector<int>{static_cast<int>(i)}) << "the action the button runs";
    }
  }
  platform::SetMainWnd(nullptr);
  main.DestroyWindow();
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
  for (const Shot& shot : kShots) {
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
