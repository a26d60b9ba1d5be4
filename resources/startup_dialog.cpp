// Template 556: the start-up dialog, shown while the program waits for a device. A popup without
// title bar or border: the logo, the close button in the corner, and the offline row (the model
// buttons with their labels, of which only "6CH" is shown, and the Enter button). The dialog
// takes its pixel size per DPI class itself; the places here suit every class. Its texts are
// Chinese only; the offline hint and the Enter caption come from the string table.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"
#include "resources/template_styles.h"

namespace {

constexpr DWORD kHiddenOwnerDrawn = kOwnerDrawn & ~WS_VISIBLE;
constexpr DWORD kModelLabel = WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_CENTERIMAGE;
constexpr DWORD kHiddenModelLabel = WS_CHILD | SS_NOTIFY | SS_CENTERIMAGE;

platform::DialogTemplate StartupDialog() {
  platform::DialogTemplate t;
  t.Id = kStartupDialog;
  t.Language = kChinese;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT | DS_CENTER;
  t.Cx = 300;
  t.Cy = 144;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {
      {IDOK, L"Button", L"退出", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 4, 4, 30, 12},
      {IDCANCEL, L"Button", L"取消", kOwnerDrawn, 0, 270, 1, 28, 14},
      {kStartupHintId, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE, 0, 30, 112, 118,
       12},
      {kStartupModelButtonIds[0], L"Button", L"机型1", kHiddenOwnerDrawn, 0, 153, 100, 8, 8},
      {IDC_STATIC, L"Static", L"M1", WS_CHILD | SS_CENTERIMAGE, 0, 163, 99, 24, 10},
      {kStartupModelButtonIds[1], L"Button", L"机型2", kHiddenOwnerDrawn, 0, 153, 126, 8, 8},
      {kStartupModelLabelIds[0], L"Static", L"M2", kHiddenModelLabel, 0, 163, 125, 24, 10},
      {kStartupModelButtonIds[2], L"Button", L"机型3", kHiddenOwnerDrawn, 0, 193, 126, 8, 8},
      {kStartupModelLabelIds[1], L"Static", L"12CH", kHiddenModelLabel, 0, 203, 125, 24, 10},
      {kStartupModelButtonIds[3], L"Button", L"机型4", kOwnerDrawn, 0, 153, 113, 8, 8},
      {kStartupModelLabelIds[2], L"Static", L"6CH", kModelLabel, 0, 163, 112, 24, 12},
      {kStartupEnterButtonId, L"Button", L"进入", kOwnerDrawn, 0, 193, 112, 30, 10},
      {kStartupLogoId, L"Static", L"#684", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, 0, 68, 37, 164,
       49},
  };
  return t;
}

const bool Registered = [] {
  platform::RegisterDialogTemplate(StartupDialog());
  return true;
}();

}  // namespace
