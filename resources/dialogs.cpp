// The program's dialog templates, in dialog units.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/control_ids.h"

namespace {

constexpr LANGID kChinese = 2052;

// Adds WS_CHILD to every style, which is why the style constants below leave it out.
platform::DialogItemTemplate Item(int id, const wchar_t* className, const wchar_t* text, DWORD style, short x,
                                  short y, short cx, short cy) {
  platform::DialogItemTemplate item;
  item.id = id;
  item.className = className;
  item.text = text;
  item.style = WS_CHILD | style;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

constexpr DWORD kNumberBox = WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL;
constexpr DWORD kOwnerDrawn = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kLabel = WS_VISIBLE;
// Without WS_VISIBLE the label exists and can be reached by its id, but does not show.
constexpr DWORD kHiddenLabel = 0;

// The main window: a popup without caption or border; its controls come with the
// features that use them, placed where the layout by DPI class and model moves them.
platform::DialogTemplate MainWindow() {
  platform::DialogTemplate t;
  t.id = 102;
  t.language = kChinese;
  // DS_SETFONT and DS_FIXEDSYS together make up DS_SHELLFONT, the style meant for the "MS Shell
  // Dlg" font set below.
  t.style = WS_POPUP | WS_VISIBLE | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS;
  t.cx = 722;
  t.cy = 385;
  t.fontName = L"MS Shell Dlg";
  t.fontSize = 9;
  // Per output CH1..CH12: phase and mute buttons, level box and delay box, in one column each.
  for (int k = 0; k < 12; ++k) {
    // Columns are 46 apart and controls 40 wide, leaving gaps of 6: CH1 starts at 30, CH12 at 536
    // and ends at 576, short of the master controls at 604.
    const auto x = static_cast<short>(30 + 46 * k);
    // Ids come from the tables by output index because they do not run on evenly; k = 5 is
    // followed by a jump in all four tables.
    t.items.push_back(Item(PhaseButtonIds[k], L"Button", L"正相", kOwnerDrawn, x, 300, 40, 12));
    // A mute button's text carries its state, so this literal must stay equal to kNotMutedText;
    // the master mute button below starts with the same text.
    t.items.push_back(Item(MuteButtonIds[k], L"Button", L"非静音", kOwnerDrawn, x, 316, 40, 12));
    t.items.push_back(Item(GainEditIds[k], L"Edit", L"", kNumberBox, x, 332, 40, 12));
    t.items.push_back(Item(DelayEditIds[k], L"Edit", L"", kNumberBox, x, 348, 40, 12));
  }
  t.items.push_back(Item(kMasterEditId, L"Edit", L"", kNumberBox, 604, 332, 43, 12));
  t.items.push_back(Item(kMasterMuteButtonId, L"Button", L"非静音", kOwnerDrawn, 604, 316, 43, 12));
  t.items.push_back(Item(kMinimizeButtonId, L"Button", L"最小", kOwnerDrawn, 680, 2, 18, 10));
  t.items.push_back(Item(kCloseButtonId, L"Button", L"关闭", kOwnerDrawn, 700, 2, 18, 10));
  t.items.push_back(Item(kFrequencyCaptionId, L"Static", L"频率", kLabel, 4, 158, 19, 8));
  t.items.push_back(Item(kConnectionLabelId, L"Static", L"未连接", kLabel, 672, 29, 43, 8));
  // These six labels start hidden and empty, so their places matter only if something shows them.
  t.items.push_back(Item(kSaveModeLabelId, L"Static", L"", kHiddenLabel, 600, 2, 60, 8));
  t.items.push_back(Item(kCurModeLabelId, L"Static", L"", kHiddenLabel, 600, 12, 60, 8));
  t.items.push_back(Item(kSourceLabelId, L"Static", L"", kHiddenLabel, 600, 22, 60, 8));
  t.items.push_back(Item(kDeviceIdLabelId, L"Static", L"", kHiddenLabel, 530, 2, 60, 8));
  t.items.push_back(Item(kVersionLabelId, L"Static", L"", kHiddenLabel, 530, 12, 60, 8));
  t.items.push_back(Item(kUpgradeLabelId, L"Static", L"", kHiddenLabel, 530, 22, 60, 8));
  return t;
}

// Returns a value only so that a namespace-scope constant can be initialized by the call.
bool RegisterTemplates() {
  platform::RegisterDialogTemplate(MainWindow());
  return true;
}

// Initializing this constant registers the main window's template, with no explicit call needed.
// The id tables it reads are constexpr, so they are ready whatever the order of initialization.
const bool registered = RegisterTemplates();

}  // namespace
