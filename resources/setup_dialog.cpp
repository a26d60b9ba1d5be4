// Template 304: the setup dialog, the high-level mix level, the language of the next start, the
// no-signal mute switch and the buttons of the device actions. A popup without title bar or
// border; its default button is hidden, so Enter does nothing.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"
#include "resources/template_styles.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLabel = kChild | SS_RIGHT;

platform::DialogTemplate SetupDialog() {
  platform::DialogTemplate t;
  t.Id = kSetupDialog;
  t.Language = kChinese;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.Cx = 280;
  t.Cy = 150;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {
      {IDOK, L"Button", L"确定", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 248, 129, 25, 14},
      {IDCANCEL, L"Button", L"取消", kOwnerDrawn, 0, 244, 3, 30, 14},
      {kSetupFirmwareButtonId, L"Button", L"固件升级", kOwnerDrawn, 0, 38, 101, 60, 14},
      {kSetupFactoryResetButtonId, L"Button", L"恢复出厂设置", kOwnerDrawn, 0, 110, 101, 60, 14},
      {kSetupAboutButtonId, L"Button", L"关于", kOwnerDrawn, 0, 182, 101, 60, 14},
      {kSetupLevelLabelId, L"Static", L"高电平混入音量:", kLabel, 0, 29, 35, 99, 8},
      {kSetupLevelEditId, L"Edit", L"", kChild | ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP, 0, 135, 34, 43, 14},
      {kSetupLanguageComboId, L"ComboBox", L"", kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 135,
       52, 46, 30},
      {kSetupLanguageLabelId, L"Static", L"语言(Language):", kLabel, 0, 42, 57, 86, 8},
      {kSetupTitleId, L"Static", L"Static", kChild, 0, 11, 6, 57, 8},
      {kSetupSwitchLabelId, L"Static", L"高电平没信号静音:", kLabel, 0, 29, 79, 99, 8},
      {kSetupSwitchId, L"Button", L"静音", kOwnerDrawn, 0, 135, 77, 34, 12},
  };
  return t;
}

const bool Registered = [] {
  platform::RegisterDialogTemplate(SetupDialog());
  return true;
}();

}  // namespace
