// Template 302: the file dialog, one button per preset action. A popup without title bar or
// border; its default button is hidden, so Enter does nothing.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"
#include "resources/template_styles.h"

namespace {

platform::DialogTemplate FileDialog() {
  platform::DialogTemplate t;
  t.Id = kFileDialog;
  t.Language = kChinese;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.Cx = 280;
  t.Cy = 150;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {
      {IDOK, L"Button", L"确定", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 223, 129, 50, 14},
      {IDCANCEL, L"Button", L"取消", kOwnerDrawn, 0, 244, 3, 30, 14},
      {kLoadDspButtonId, L"Button", L"加载机器预置场景", kOwnerDrawn, 0, 38, 54, 93, 14},
      {kSaveDspButtonId, L"Button", L"保存机器预置场景", kOwnerDrawn, 0, 148, 55, 93, 14},
      {kLoadPcButtonId, L"Button", L"加载电脑上场景", kOwnerDrawn, 0, 38, 81, 93, 14},
      {kSavePcButtonId, L"Button", L"保存电脑上场景", kOwnerDrawn, 0, 148, 82, 93, 14},
      {kFileTitleId, L"Static", L"文件", WS_CHILD | WS_VISIBLE, 0, 11, 6, 39, 8},
  };
  return t;
}

const bool Registered = [] {
  platform::RegisterDialogTemplate(FileDialog());
  return true;
}();

}  // namespace
