// Templates 154 and 152: the device preset dialogs, load (154, the slot's name read-only) and
// save (152, the name editable), in English and Chinese. Popups without a caption.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"
#include "resources/template_styles.h"

namespace {

struct Texts {
  LANGID Language;
  const wchar_t* Ok;
  const wchar_t* Cancel;
  const wchar_t* SlotLabel;
  const wchar_t* NameLabel;
};

constexpr Texts kTexts[] = {
    {kEnglish, L"OK", L"Cancel", L"ID：", L"Name："},
    {kChinese, L"确定", L"取消", L"序号：", L"名称："},
};

// What differs between the two templates: the load dialog shows the slot's name read-only. The
// two place their controls alike, so that the one looks like the other but for its title.
struct Layout {
  UINT Id;
  int SlotLabelId, NameLabelId;
  DWORD EditStyle;
};

constexpr Layout kImportLayout{kImportModeDialog, kLoadSlotLabelId, kLoadNameLabelId, ES_READONLY};
constexpr Layout kSaveLayout{kSaveModeDialog, kSaveSlotLabelId, kSaveNameLabelId, 0};

platform::DialogTemplate SlotDialog(const Layout& l, const Texts& texts) {
  platform::DialogTemplate t;
  t.Id = l.Id;
  t.Language = texts.Language;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.Cx = 245;
  t.Cy = 104;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {
      {IDOK, L"Button", texts.Ok, kOwnerDrawn, 0, 136, 83, 50, 14},
      {IDCANCEL, L"Button", texts.Cancel, kOwnerDrawn, 0, 189, 83, 50, 14},
      // The title fills the strip of the ground, its text centred from top to bottom.
      {kStripTitleId, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, 0, 11, 1, 150, 10},
      {l.SlotLabelId, L"Static", texts.SlotLabel, WS_CHILD | WS_VISIBLE, 0, 73, 17, 37, 8},
      {kSlotComboId, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
       72, 28, 100, 30},
      {l.NameLabelId, L"Static", texts.NameLabel, WS_CHILD | WS_VISIBLE, 0, 73, 45, 37, 8},
      {kNameEditId, L"Edit", L"",
       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | l.EditStyle, 0, 72, 56, 100, 12},
  };
  return t;
}

const bool Registered = [] {
  for (const Texts& texts : kTexts) {
    platform::RegisterDialogTemplate(SlotDialog(kImportLayout, texts));
    platform::RegisterDialogTemplate(SlotDialog(kSaveLayout, texts));
  }
  return true;
}();

}  // namespace
