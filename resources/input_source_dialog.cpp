// Template 183: the input source dialog, in English and Chinese. A framework dialog in the
// standard look, with an empty title bar and a system menu.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"

namespace {

struct Texts {
  LANGID Language;
  const wchar_t* Ok;
  const wchar_t* Cancel;
  const wchar_t* Prompt;
};

constexpr Texts kTexts[] = {
    {kEnglish, L"OK", L"Cancel",
     L"Please select the DSP device to input the sound source. As if select bluetooth mode or "
     L"Coaxial/Fiber source, will not remember when power off."},
    {kChinese, L"确定", L"取消", L"请选择DSP设备输入音源。选择蓝牙或者同轴/光纤源时，关机不记忆。"},
};

platform::DialogTemplate InputSourceDialog(const Texts& texts) {
  platform::DialogTemplate t;
  t.Id = kInputSourceDialog;
  t.Language = texts.Language;
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 245;
  t.cy = 104;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {
      {IDOK, L"Button", texts.Ok, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 133, 83, 50, 14},
      {IDCANCEL, L"Button", texts.Cancel, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 188, 83, 50,
       14},
      {kSourceDialogComboId, L"ComboBox", L"",
       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 28, 36, 110, 30},
      {IDC_STATIC, L"Static", texts.Prompt, WS_CHILD | WS_VISIBLE, 0, 28, 8, 187, 25},
  };
  return t;
}

const bool Registered = [] {
  for (const Texts& texts : kTexts) platform::RegisterDialogTemplate(InputSourceDialog(texts));
  return true;
}();

}  // namespace
