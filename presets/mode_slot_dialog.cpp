/*
 * Runs the slot combo and name edit common to the preset dialogs. The constructor turns the device
 * names into texts, OnInitDialog fills the combo and shows the first name, and each new selection
 * goes through Slot to ShowSlotName. Derived dialogs supply InitFonts, which is expected to call
 * SetLabelFont with their two labels.
 */
#include "presets/mode_slot_dialog.h"
#include "look/fonts.h"
#include "look/palette.h"
#include "resources/resource_ids.h"

#include "presets/device_name.h"
#include "ui/dpi.h"

// Each row is read through Get into an array of its own, so later changes of the model do not
// reach the copy.
ModeNameRows CurrentModeNames() {
  ModeNameRows rows{};
  for (int slot = 0; slot < kModeCount; ++slot)
    rows[static_cast<std::size_t>(slot)] = Model.ModeNames[slot].Get();
  return rows;
}

CModeSlotDialog::CModeSlotDialog(UINT templateId, UINT titleString, int slot, const ModeNameRows& names,
                                 CWnd* parent)
    : CSkinDialog(templateId, parent), TitleString(titleString), Slot(slot) {
  for (int i = 0; i < kModeCount; ++i)
    SlotNames[static_cast<std::size_t>(i)] = DeviceNameText(names[static_cast<std::size_t>(i)]);
}

BEGIN_MESSAGE_MAP(CModeSlotDialog, CSkinDialog)
ON_CBN_SELCHANGE(kSlotComboId, &CModeSlotDialog::OnSelchangeSlot)
END_MESSAGE_MAP()

BOOL CModeSlotDialog::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  LoadBackground();
  // The brush has to exist before the name edit is first painted, as CtlColour hands out its
  // handle.
  GroundBrush.CreateSolidBrush(look::kWhite);
  ShowTitle(kStripTitleId, TitleString);
  SlotCombo.SubclassDlgItem(kSlotComboId, this);
  CString first;
  first.LoadString(kDefaultSlotString);
  SlotCombo.AddString(first);
  for (const wchar_t* number : {L"1", L"2", L"3", L"4", L"5", L"6"}) SlotCombo.AddString(number);
  // With seven items the last index is 6; a slot of 7 makes SetCurSel fail and clear the
  // selection.
  SlotCombo.SetCurSel(Slot);
  ShowSlotName();
  // The derived class's override can run here; called from the base constructor it could not.
  InitFonts();
  return TRUE;
}

void CModeSlotDialog::SetLabelFont(int firstLabel, int secondLabel) {
  // SetFont passes a handle and copies nothing, so the font is kept in a member that lasts as long
  // as the labels.
  look::MakeCaptionFont(LabelFont, ScaleDpi(12));
  for (int id : {firstLabel, secondLabel})
    if (CWnd* label = GetDlgItem(id)) label->SetFont(&LabelFont);
}

void CModeSlotDialog::ShowSlotName() {
  if (Slot < 0 || Slot >= kModeCount) return;
  SetDlgItemText(kNameEditId, SlotNames[static_cast<std::size_t>(Slot)]);
}

// The stored name replaces whatever the edit held, typed text included.
void CModeSlotDialog::OnSelchangeSlot() {
  Slot = SlotCombo.GetCurSel();
  ShowSlotName();
}

HBRUSH CModeSlotDialog::CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) {
  // An edit that takes input stops here. A read-only one asks for its colours as a static control,
  // so it gets past this test and is caught by its id below.
  if (IsEditKind(kind)) return defaultBrush;
  if (wnd && wnd->GetDlgCtrlID() == kStripTitleId) return TransparentText(dc, look::kCaptionGrey);
  dc->SetTextColor(look::kLabelGrey);
  if (wnd && wnd->GetDlgCtrlID() == kNameEditId) {
    // The read-only name's text stands on the box's white, not on a patch of another ground.
    dc->SetBkColor(look::kWhite);
    return static_cast<HBRUSH>(GroundBrush.GetSafeHandle());
  }
  return TransparentText(dc, look::kLabelGrey);
}

bool CModeSlotDialog::ButtonFace(int id, bool pressed, look::Face& face) {
  if (id != IDOK && id != IDCANCEL) return false;
  face = TextFace(pressed, id == IDOK ? kOkString : kCancelString, look::kLabelGrey, ScaleDpi(12));
  return true;
}
