// Templates 154 and 152: the device preset dialogs, load (154, the slot's name read-only) and
// save (152, the name editable), in English and Chinese. Popups without a caption.
#include "platform/dialog_template.h"
#include "platform/winuser.h"

namespace {

constexpr UINT kImportModeDialog = 154;
constexpr UINT kSaveModeDialog = 152;
// The combo box and the name edit have the same ids in both templates; the two labels have
// different ones, which Layout supplies.
constexpr int kSlotCombo = 1054;
constexpr int kNameEdit = 1237;
constexpr DWORD kOwnerDrawn = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;

struct Texts {
  LANGID language;
  const wchar_t* ok;
  const wchar_t* cancel;
  const wchar_t* slotLabel;
  const wchar_t* nameLabel;
};

constexpr Texts kTexts[] = {
    {1033, L"OK", L"Cancel", L"ID：", L"Name："},
    {2052, L"确定", L"取消", L"序号：", L"名称："},
};

// The places that differ between the two templates.
struct Layout {
  UINT id;
  int slotLabelId, nameLabelId;
  // One labelX serves both labels, and one boxX and boxCx serve the combo box and the edit, which
  // keeps the columns aligned.
  short labelX, slotLabelY, slotLabelCx, nameLabelY, nameLabelCx;
  short boxX, comboY, boxCx, editY;
  // Added to the edit's common style, so 0 leaves it editable.
  DWORD editStyle;
};

// Read in field order: labels at x 76, y 15 and 44, widths 16 and 27; boxes at x 75, y 26 and 55,
// both 92 wide.
constexpr Layout kImportLayout{kImportModeDialog, 1493, 1494, 76, 15, 16, 44, 27, 75, 26, 92, 55,
                               ES_READONLY};
constexpr Layout kSaveLayout{kSaveModeDialog, 1491, 1492, 73, 17, 37, 45, 37, 72, 28, 100, 56, 0};

platform::DialogTemplate SlotDialog(const Layout& l, const Texts& texts) {
  platform::DialogTemplate t;
  t.id = l.id;
  t.language = texts.language;
  t.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.cx = 245;
  t.cy = 104;
  t.fontName = L"MS Shell Dlg";
  t.fontSize = 8;
  // Item order is also the tab order: OK, Cancel, combo box, edit. The combo box's height of 30
  // includes its dropped list, not just the closed box.
  t.items = {
      {IDOK, L"Button", texts.ok, kOwnerDrawn, 0, 136, 83, 50, 14},
      {IDCANCEL, L"Button", texts.cancel, kOwnerDrawn, 0, 189, 83, 50, 14},
      {l.slotLabelId, L"Static", texts.slotLabel, WS_CHILD | WS_VISIBLE, 0, l.labelX, l.slotLabelY,
       l.slotLabelCx, 8},
      {kSlotCombo, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
       l.boxX, l.comboY, l.boxCx, 30},
      {l.nameLabelId, L"Static", texts.nameLabel, WS_CHILD | WS_VISIBLE, 0, l.labelX, l.nameLabelY,
       l.nameLabelCx, 8},
      {kNameEdit, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | l.editStyle,
       0, l.boxX, l.editY, l.boxCx, 12},
  };
  return t;
}

// Runs while static data is initialized, so no one has to call it. It registers four templates,
// and the two languages of a dialog share one id and differ in language alone.
const bool registered = [] {
  for (const Texts& texts : kTexts) {
    platform::RegisterDialogTemplate(SlotDialog(kImportLayout, texts));
    platform::RegisterDialogTemplate(SlotDialog(kSaveLayout, texts));
  }
  return true;
}();

}  // namespace
