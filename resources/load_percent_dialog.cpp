// Template 157: the progress window of a long exchange with the device, in English and
// Chinese. A popup with a thin border and no caption; its Cancel button is disabled.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"

namespace {

struct Texts {
  LANGID Language;
  const wchar_t* Cancel;
  const wchar_t* Loading;
  const wchar_t* Wait;
};

constexpr Texts kTexts[] = {
    {kEnglish, L"Cancel", L"Loading, please do not disconnect or turn off the DSP power",
     L"Please wait, thank you."},
    {kChinese, L"取消", L"正在加载，请不要断开连接或者关掉DSP电源", L"请等待，谢谢！"},
};

platform::DialogTemplate LoadPercent(const Texts& texts) {
  platform::DialogTemplate t;
  t.Id = kLoadPercentDialog;
  t.Language = texts.Language;
  t.Style = WS_POPUP | WS_BORDER | WS_VISIBLE | DS_SETFONT;
  t.Cx = 294;
  t.Cy = 92;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {
      {IDCANCEL, L"Button", texts.Cancel, WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_TABSTOP | BS_PUSHBUTTON, 0,
       237, 71, 50, 14},
      {IDC_STATIC, L"Static", texts.Loading, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 29, 15, 235, 8},
      {IDC_STATIC, L"Static", texts.Wait, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 85, 31, 122, 8},
      {kProgressBarId, L"msctls_progress32", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 70, 50, 154, 14},
  };
  return t;
}

bool RegisterTemplates() {
  for (const Texts& texts : kTexts) platform::RegisterDialogTemplate(LoadPercent(texts));
  return true;
}

const bool Registered = RegisterTemplates();

}  // namespace
