// Template 427: the rename dialog of an output channel, in English and Chinese. A skinned popup
// without title bar or border: the current name read-only above, the new name below.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"
#include "resources/template_styles.h"

namespace {

constexpr DWORD kNameEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;

struct Texts {
  LANGID Language;
  const wchar_t* Ok;
  const wchar_t* Cancel;
  const wchar_t* OldNameLabel;
  const wchar_t* NewNameLabel;
};

constexpr Texts kTexts[] = {
    {kEnglish, L"OK", L"Cancel", L"Name of the current channel", L"Please enter the name you need."},
    {kChinese, L"确定", L"取消", L"当前通道的名称", L"请输入你需要的名称"},
};

platform::DialogTemplate ChannelNameDialog(const Texts& texts) {
  platform::DialogTemplate t;
  t.Id = kChannelNameDialog;
  t.Language = texts.Language;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.Cx = 280;
  t.Cy = 150;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {
      {IDOK, L"Button", texts.Ok, kOwnerDrawn, 0, 170, 129, 50, 14},
      {IDCANCEL, L"Button", texts.Cancel, kOwnerDrawn, 0, 223, 129, 50, 14},
      // The title fills the strip of the ground, its text centred from top to bottom.
      {kStripTitleId, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, 0, 11, 1, 150, 14},
      {kOldChannelNameLabelId, L"Static", texts.OldNameLabel, WS_CHILD | WS_VISIBLE, 0, 79, 30, 113, 8},
      {kOldChannelNameEditId, L"Edit", L"", kNameEdit | ES_READONLY, 0, 79, 42, 113, 12},
      {kNewChannelNameLabelId, L"Static", texts.NewNameLabel, WS_CHILD | WS_VISIBLE, 0, 79, 72, 113, 8},
      {kNewChannelNameEditId, L"Edit", L"", kNameEdit, 0, 79, 84, 113, 12},
  };
  return t;
}

const bool Registered = [] {
  for (const Texts& texts : kTexts) platform::RegisterDialogTemplate(ChannelNameDialog(texts));
  return true;
}();

}  // namespace
