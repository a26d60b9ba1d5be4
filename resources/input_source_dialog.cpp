// Template 183: the input source dialog, in English and Chinese. A skinned popup without title
// bar or border: the prompt and the sources below the ground's title strip, OK and Cancel at the
// bottom.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"
#include "resources/template_styles.h"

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
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.Cx = 245;
  t.Cy = 120;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {
      {IDOK, L"Button", texts.Ok, kOwnerDrawn, 0, 133, 98, 50, 14},
      {IDCANCEL, L"Button", texts.Cancel, kOwnerDrawn, 0, 188, 98, 50, 14},
      // The title fills the strip of the ground, its text centred from top to bottom.
      {kStripTitleId, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, 0, 11, 1, 150, 10},
      {kSourceDialogComboId, L"ComboBox", L"",
       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 28, 58, 110, 30},
      {kSourceDialogPromptId, L"Static", texts.Prompt, WS_CHILD | WS_VISIBLE, 0, 28, 22, 187, 30},
  };
  return t;
}

const bool Registered = [] {
  for (const Texts& texts : kTexts) platform::RegisterDialogTemplate(InputSourceDialog(texts));
  return true;
}();

}  // namespace
