// The program's dialog templates, in dialog units.
#include "platform/dialog_template.h"
#include "platform/winuser.h"

namespace {

constexpr LANGID kChinese = 2052;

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
constexpr DWORD kHiddenLabel = 0;

// Per output CH1..CH12: delay box, level box, phase and mute buttons, in one column each.
constexpr int kDelayEditIds[12] = {1002, 1003, 1004, 1005, 1007, 1006, 1237, 1238, 1246, 1247, 1249, 1250};
constexpr int kGainEditIds[12] = {1014, 1015, 1016, 1017, 1018, 1019, 1239, 1240, 1241, 1242, 1243, 1245};
constexpr int kPhaseButtonIds[12] = {1035, 1036, 1037, 1038, 1039, 1040, 1281, 1282, 1478, 1479, 1480, 1481};
constexpr int kMuteButtonIds[12] = {1041, 1042, 1043, 1044, 1045, 1046, 1283, 1284, 1482, 1483, 1484, 1485};

// The main window: a popup without caption or border; its controls come with the
// features that use them, placed where the layout by DPI class and model moves them.
platform::DialogTemplate MainWindow() {
  platform::DialogTemplate t;
  t.id = 102;
  t.language = kChinese;
  t.style = WS_POPUP | WS_VISIBLE | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS;
  t.cx = 722;
  t.cy = 385;
  t.fontName = L"MS Shell Dlg";
  t.fontSize = 9;
  for (int k = 0; k < 12; ++k) {
    const auto x = static_cast<short>(30 + 46 * k);
    t.items.push_back(Item(kPhaseButtonIds[k], L"Button", L"正相", kOwnerDrawn, x, 300, 40, 12));
    t.items.push_back(Item(kMuteButtonIds[k], L"Button", L"非静音", kOwnerDrawn, x, 316, 40, 12));
    t.items.push_back(Item(kGainEditIds[k], L"Edit", L"", kNumberBox, x, 332, 40, 12));
    t.items.push_back(Item(kDelayEditIds[k], L"Edit", L"", kNumberBox, x, 348, 40, 12));
  }
  t.items.push_back(Item(1059, L"Edit", L"", kNumberBox, 604, 332, 43, 12));
  t.items.push_back(Item(1060, L"Button", L"非静音", kOwnerDrawn, 604, 316, 43, 12));
  t.items.push_back(Item(1267, L"Button", L"最小", kOwnerDrawn, 680, 2, 18, 10));
  t.items.push_back(Item(1268, L"Button", L"关闭", kOwnerDrawn, 700, 2, 18, 10));
  t.items.push_back(Item(1412, L"Static", L"频率", kLabel, 4, 158, 19, 8));
  t.items.push_back(Item(1463, L"Static", L"未连接", kLabel, 672, 29, 43, 8));
  t.items.push_back(Item(1259, L"Static", L"", kHiddenLabel, 600, 2, 60, 8));
  t.items.push_back(Item(1260, L"Static", L"", kHiddenLabel, 600, 12, 60, 8));
  t.items.push_back(Item(1261, L"Static", L"", kHiddenLabel, 600, 22, 60, 8));
  t.items.push_back(Item(1275, L"Static", L"", kHiddenLabel, 530, 2, 60, 8));
  t.items.push_back(Item(1276, L"Static", L"", kHiddenLabel, 530, 12, 60, 8));
  t.items.push_back(Item(1277, L"Static", L"", kHiddenLabel, 530, 22, 60, 8));
  return t;
}

bool RegisterTemplates() {
  platform::RegisterDialogTemplate(MainWindow());
  return true;
}

const bool registered = RegisterTemplates();

}  // namespace
