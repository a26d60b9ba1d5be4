/*
 * Shows the selected output's crossover from the model and reports each combo choice to the main
 * window. OnInitDialog lets the base attach the controls first, then makes brushes and fonts, and
 * fills the combos before selecting in them. The combo handlers write nothing to the model:
 * SendOption sends the kind and index and returns once the main window has handled them. Brushes
 * and fonts are members because the controls go on using their handles after OnInitDialog.
 */
#include "channels/dialogfiltersetup.h"

#include "look/fonts.h"
#include "look/palette.h"
#include "model/model.h"
#include "model/values.h"
#include "platform/dc.h"
#include "resources/combo_items.h"
#include "resources/resource_ids.h"
#include "ui/dpi.h"
#include "ui/window_messages.h"

#include <span>

namespace {

// The kinds of WM_FILTER_OPTION.
constexpr int kHighPassTypeOption = 0;
// The main window casts these numbers to CrossoverChoice, so they must keep that enum's order.
constexpr int kHighPassSlopeOption = 1;
constexpr int kLowPassTypeOption = 2;
constexpr int kLowPassSlopeOption = 3;

constexpr int kFieldHeights[5] = {18, 23, 30, 35, 40};

}  // namespace

CDialogFilterSetup::CDialogFilterSetup() : CSkinDialog(IDD, nullptr) {}

BEGIN_MESSAGE_MAP(CDialogFilterSetup, CSkinDialog)
ON_BN_CLICKED(IDOK, &CDialogFilterSetup::OnBnClickedOk)
ON_CBN_SELCHANGE(kHighPassTypeComboId, &CDialogFilterSetup::OnSelchangeHighPassType)
ON_CBN_SELCHANGE(kLowPassTypeComboId, &CDialogFilterSetup::OnSelchangeLowPassType)
ON_CBN_SELCHANGE(kHighPassSlopeComboId, &CDialogFilterSetup::OnSelchangeHighPassSlope)
ON_CBN_SELCHANGE(kLowPassSlopeComboId, &CDialogFilterSetup::OnSelchangeLowPassSlope)
END_MESSAGE_MAP()

void CDialogFilterSetup::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, kHighPassTypeComboId, HighPassTypeCombo);
  DDX_Control(dx, kHighPassSlopeComboId, HighPassSlopeCombo);
  DDX_Control(dx, kLowPassTypeComboId, LowPassTypeCombo);
  DDX_Control(dx, kLowPassSlopeComboId, LowPassSlopeCombo);
  DDX_Control(dx, kLowCutEditId, LowCutEdit);
  DDX_Control(dx, kHighCutEditId, HighCutEdit);
}

BOOL CDialogFilterSetup::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  LoadBackground();
  DialogBrush.CreateSolidBrush(look::kSlateGround);
  EditBrush.CreateSolidBrush(look::kBlack);
  SizeCutoffEdits();
  SizeCancelButton();
  SetLabelFonts();
  ShowTitle(kStripTitleId, kFilterSetupString);
  FillFilterControls();
  return TRUE;
}

void CDialogFilterSetup::SizeCutoffEdits() {
  const SIZE size{ScaleDpi(70), ScaleDpi(16)};
  SizeControl(kLowCutEditId, size);
  SizeControl(kHighCutEditId, size);
}

void CDialogFilterSetup::SizeCancelButton() {
  SizeToBitmap(IDCANCEL, CancelSizeBitmap());
}

void CDialogFilterSetup::SetLabelFonts() {
  look::MakeCaptionFont(CaptionFont, ScaleDpi(14));
  if (CWnd* caption = GetDlgItem(kFilterHighPassCaptionId)) caption->SetFont(&CaptionFont);
  if (CWnd* caption = GetDlgItem(kFilterLowPassCaptionId)) caption->SetFont(&CaptionFont);
  look::MakeCaptionFont(LabelFont, ScaleDpi(12));
  for (int id : kFilterLabelIds) {
    if (CWnd* label = GetDlgItem(id)) label->SetFont(&LabelFont);
  }
}

void CDialogFilterSetup::FillFilterControls() {
  // Combo is a reference because the items must go to the member controls that are attached to the
  // windows.
  const struct {
    CMyComboBox& Combo;
    std::span<const ComboItem> Items;
  } combos[] = {{HighPassTypeCombo, kFilterTypeItems},
                {HighPassSlopeCombo, kFilterSlopeItems},
                {LowPassTypeCombo, kFilterTypeItems},
                {LowPassSlopeCombo, kFilterSlopeItems}};
  const UINT arrows = static_cast<UINT>(DropArrowPng());
  for (const auto& c : combos) {
    // An item's index is the value the model stores, so the order of the item tables matters: a
    // stored slope of 2 shows the third item.
    for (const ComboItem& item : c.Items) c.Combo.AddItem(ComboItemText(item), 0, look::kBrightText);
    c.Combo.SetTextFont(ScaleDpi(12), look::kCaptionFace, 1, static_cast<int>(look::kBrightText));
    c.Combo.SetArrowImages(arrows, arrows);
    // Index -1 means the selection field of the closed box, not a row of its list.
    c.Combo.SetItemHeight(-1, static_cast<UINT>(ForDpiClass(kFieldHeights)));
  }
  // CurrentChannel indexes the model arrays unchecked here, so it must be a valid output when the
  // dialog opens.
  const int s = Model.CurrentChannel;
  // The names cross over: a low-pass filter cuts the highs, so its frequency belongs in the
  // high-cut box, and the high-pass one in the low-cut box.
  HighCutEdit.SetWindowText(FrequencyText(Model.LowPassFreqs[s]));
  LowCutEdit.SetWindowText(FrequencyText(Model.HighPassFreqs[s]));
  // Setting a selection in code raises no CBN_SELCHANGE, so filling the boxes sends no choice back
  // to the main window.
  LowPassTypeCombo.SetCurSel(Model.LowPassTypes[s]);
  LowPassSlopeCombo.SetCurSel(Model.LowPassSlopes[s]);
  HighPassTypeCombo.SetCurSel(Model.HighPassTypes[s]);
  HighPassSlopeCombo.SetCurSel(Model.HighPassSlopes[s]);
}

HBRUSH CDialogFilterSetup::CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH) {
  if (IsEditKind(kind)) {
    dc->SetTextColor(look::kValueBlue);
    // Must match EditBrush, or the cells behind the text would stand out from the rest of the box.
    dc->SetBkColor(look::kBlack);
    return static_cast<HBRUSH>(EditBrush.GetSafeHandle());
  }
  if (kind == CTLCOLOR_STATIC || kind == CTLCOLOR_BTN) {
    const int id = wnd != nullptr ? wnd->GetDlgCtrlID() : 0;
    if (id == kStripTitleId) return TransparentText(dc, look::kCaptionGrey);
    return TransparentText(dc, id == kFilterHighPassCaptionId || id == kFilterLowPassCaptionId
                                   ? look::kBrightText
                                   : look::kLabelGrey);
  }
  // Reached by the remaining kinds, such as CTLCOLOR_DLG for the dialog's own ground.
  return static_cast<HBRUSH>(DialogBrush.GetSafeHandle());
}

bool CDialogFilterSetup::ButtonFace(int id, bool pressed, look::Face& face) {
  if (id != IDCANCEL) return false;
  face.Picture = StartCancelFaceBitmap(pressed);
  return true;
}

// Stands in for CDialog::OnOK, which would end the dialog.
void CDialogFilterSetup::OnBnClickedOk() {}

void CDialogFilterSetup::SendOption(int kind, const CMyComboBox& combo) {
  // Without a selection the index is -1, which OnFilterOption ignores.
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_FILTER_OPTION, kind, combo.GetCurSel());
}

// The combo already holds the new selection when CBN_SELCHANGE arrives, so SendOption can read it
// from the control.
void CDialogFilterSetup::OnSelchangeHighPassType() {
  SendOption(kHighPassTypeOption, HighPassTypeCombo);
}

void CDialogFilterSetup::OnSelchangeLowPassType() {
  SendOption(kLowPassTypeOption, LowPassTypeCombo);
}

void CDialogFilterSetup::OnSelchangeHighPassSlope() {
  SendOption(kHighPassSlopeOption, HighPassSlopeCombo);
}

void CDialogFilterSetup::OnSelchangeLowPassSlope() {
  SendOption(kLowPassSlopeOption, LowPassSlopeCombo);
}
