/*
 * Lets the user pick one of six input sources from a skinned combo box and keeps the choice in
 * SourceIndex. The combo's item index is the source number, so the constructor's index, the list
 * order and the result must agree. SourceIndex follows the combo at each change of selection, not
 * at OK, so a caller has to look at the dialog's result before it takes the index over.
 */
#include "presets/inputaudiosource.h"

#include "look/fonts.h"
#include "look/palette.h"
#include "ui/dpi.h"

namespace {

// InitSourceCombo loads kFirstSourceString + 0 to + 5, so the six names need consecutive string
// ids in source order.
constexpr int kSourceCount = 6;

constexpr int kFieldHeights[5] = {18, 23, 30, 35, 40};

}  // namespace

CInputAudioSource::CInputAudioSource(int index, CWnd* parent)
    : CSkinDialog(IDD, parent), SourceIndex(index) {}

BEGIN_MESSAGE_MAP(CInputAudioSource, CSkinDialog)
ON_CBN_SELCHANGE(kSourceDialogComboId, &CInputAudioSource::OnSelchangeSource)
END_MESSAGE_MAP()

void CInputAudioSource::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
}

BOOL CInputAudioSource::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  LoadBackground();
  ShowTitle(kStripTitleId, kSelectSourceString);
  look::MakeCaptionFont(LabelFont, ScaleDpi(12));
  if (CWnd* prompt = GetDlgItem(kSourceDialogPromptId)) prompt->SetFont(&LabelFont);
  InitSourceCombo();
  return TRUE;
}

void CInputAudioSource::InitSourceCombo() {
  // The combo's window has to be attached before the items, font and heights below can be set on
  // it.
  SourceCombo.SubclassDlgItem(kSourceDialogComboId, this);
  for (int i = 0; i < kSourceCount; ++i) {
    CString name;
    name.LoadString(kFirstSourceString + static_cast<UINT>(i));
    SourceCombo.AddItem(name, 0, look::kBrightText);
  }
  SourceCombo.FitTextFont(ScaleDpi(12), look::kCaptionFace);
  const UINT arrows = static_cast<UINT>(DropArrowPng());
  SourceCombo.SetArrowImages(arrows, arrows);
  // Index -1 sets the height of the closed field; the list rows keep theirs.
  SourceCombo.SetItemHeight(-1, static_cast<UINT>(ForDpiClass(kFieldHeights)));
  // This comes after the items, since selecting an index that is not in the list leaves the combo
  // empty.
  SourceCombo.SetCurSel(SourceIndex);
}

HBRUSH CInputAudioSource::CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) {
  if (IsEditKind(kind)) return defaultBrush;
  if (wnd != nullptr && wnd->GetDlgCtrlID() == kStripTitleId) return TransparentText(dc, look::kCaptionGrey);
  return TransparentText(dc, look::kLabelGrey);
}

bool CInputAudioSource::ButtonFace(int id, bool pressed, look::Face& face) {
  if (id != IDOK && id != IDCANCEL) return false;
  face = TextFace(pressed, id == IDOK ? kOkString : kCancelString, look::kLabelGrey, ScaleDpi(12));
  return true;
}

// Runs after the user's pick; GetCurSel gives -1 when nothing is selected.
void CInputAudioSource::OnSelchangeSource() {
  SourceIndex = SourceCombo.GetCurSel();
}
