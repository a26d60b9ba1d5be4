/*
 * Turns twelve distances into delays and hands both to the main window. Distances holds what
 * SetDistances stored before the dialog opened; OnInitDialog copies it into the edits, and from
 * then on a calculation reads the edits, not the array. Each result goes out as a sent message, so
 * the main window has dealt with all twelve when CalculateDelays returns.
 */
#include "channels/dialogdelaycale.h"

#include "look/fonts.h"
#include "look/palette.h"
#include "model/model.h"
#include "platform/winapp.h"
#include "resources/id_index.h"
#include "resources/resource_ids.h"
#include "ui/dpi.h"
#include "ui/window_messages.h"

namespace {

// CH9..CH12, whose boxes and labels the ten-output model partly hides.
bool InLastRow(int id) {
  return IndexOfId(kDelayCaleBoxIds, id) >= 8;
}

}  // namespace

AlignedDelays AlignDelays(const std::array<int, 12>& distances) {
  AlignedDelays aligned;
  // Output 0 is the first candidate, so the search starts at 1; the strict comparison keeps the
  // earlier output on a tie.
  for (int i = 1; i < 12; ++i)
    if (distances[i] > distances[aligned.Farthest]) aligned.Farthest = i;
  // Distances of 100, 250 and 180 with the rest 0 give delays of 150, 0 and 70, and 250 for the
  // rest. No delay is negative, because the largest distance is subtracted from.
  for (int i = 0; i < 12; ++i) aligned.Delays[i] = distances[aligned.Farthest] - distances[i];
  return aligned;
}

CDialogDelayCale::CDialogDelayCale(CWnd* parent) : CSkinDialog(IDD, parent) {}

BEGIN_MESSAGE_MAP(CDialogDelayCale, CSkinDialog)
ON_BN_CLICKED(IDOK, &CDialogDelayCale::OnBnClickedOk)
ON_BN_CLICKED(kDelayCaleCalculateButtonId, &CDialogDelayCale::CalculateDelays)
ON_BN_CLICKED(kDelayCaleResetButtonId, &CDialogDelayCale::ResetDistances)
ON_CONTROL_RANGE(EN_KILLFOCUS, 1237, 1243, &CDialogDelayCale::OnEnKillfocusDistance)
ON_CONTROL_RANGE(EN_KILLFOCUS, 1507, 1514, &CDialogDelayCale::OnEnKillfocusDistance)
END_MESSAGE_MAP()

void CDialogDelayCale::SetDistances(const int (&distances)[12]) {
  // Only stored here: the edits have no windows until the dialog is created, and ShowDistances
  // reads this copy then.
  for (int i = 0; i < 12; ++i) Distances[i] = distances[i];
}

void CDialogDelayCale::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  for (int i = 0; i < 12; ++i) DDX_Control(dx, kDelayCaleBoxIds[i], DistanceEdits[i]);
}

BOOL CDialogDelayCale::OnInitDialog() {
  // MFC's CDialog::OnInitDialog runs DoDataExchange, which attaches the edits; ShowDistances below
  // depends on that.
  CSkinDialog::OnInitDialog();
  LoadBackground();
  HiddenRowBrush.CreateSolidBrush(look::kSlateGround);
  BlackBrush.CreateSolidBrush(look::kBlack);
  SetLabelFonts();
  SizeCancelButton();
  ShowDistances();
  return TRUE;
}

void CDialogDelayCale::SetLabelFonts() {
  look::MakeCaptionFont(TitleFont, ScaleDpi(14));
  look::MakeCaptionFont(LabelFont, ScaleDpi(12));
  // SetFont hands over a handle without ownership, so the fonts are members that last as long as
  // the dialog.
  if (CWnd* unit = GetDlgItem(kDelayCaleUnitLabelId)) unit->SetFont(&TitleFont);
  for (int id : kDelayCaleLabelIds)
    if (CWnd* label = GetDlgItem(id)) label->SetFont(&LabelFont);
}

void CDialogDelayCale::SizeCancelButton() {
  SizeToBitmap(IDCANCEL, CancelSizeBitmap());
}

void CDialogDelayCale::ShowDistances() {
  for (int i = 0; i < 12; ++i) DistanceEdits[i].SetDistanceStep(Distances[i]);
  const DeviceModel model = Model.ModelCode.load();
  // On any other model the last row keeps the visibility it already has.
  if (model != DeviceModel::kTwelve && model != DeviceModel::kTen) return;
  // Twelve outputs show the last row whole; ten show CH9 and CH10 of it.
  for (int i = 8; i < 12; ++i) {
    const int show = model == DeviceModel::kTwelve || i < 10 ? SW_SHOW : SW_HIDE;
    if (CWnd* box = GetDlgItem(kDelayCaleBoxIds[i])) box->ShowWindow(show);
    if (CWnd* label = GetDlgItem(kDelayCaleLabelIds[i])) label->ShowWindow(show);
  }
}

// CDialog::OnOK would end the dialog; mapping IDOK to an empty handler keeps Enter from closing
// it.
void CDialogDelayCale::OnBnClickedOk() {}

void CDialogDelayCale::CalculateDelays() {
  std::array<int, 12> distances{};
  for (int i = 0; i < 12; ++i) distances[i] = DistanceEdits[i].GetDistanceStep();
  const AlignedDelays aligned = AlignDelays(distances);
  CWnd* mainWindow = AfxGetMainWnd();
  if (mainWindow == nullptr) return;
  for (int i = 0; i < 12; ++i) {
    // The distance takes the high word and the delay the low one: 250 and 70 pack to 0x00FA0046.
    // OnDelayCalculated splits them the same way.
    const LPARAM packed = static_cast<LPARAM>((static_cast<DWORD>(distances[i]) << 16) |
                                              (static_cast<DWORD>(aligned.Delays[i]) & 0xFFFF));
    mainWindow->SendMessage(WM_DELAY_CALCULATED, static_cast<WPARAM>(i), packed);
  }
}

void CDialogDelayCale::ResetDistances() {
  for (int i = 0; i < 12; ++i) {
    Distances[i] = 0;
    DistanceEdits[i].SetDistanceStep(0);
  }
  // Sends twelve zero pairs, so the main window's remembered distances are cleared along with its
  // delays.
  CalculateDelays();
}

void CDialogDelayCale::OnEnKillfocusDistance(UINT id) {
  // The two ranges in the message map span 15 ids for twelve boxes; an id that is no box gives a
  // negative index and is ignored.
  const int i = IndexOfId(kDelayCaleBoxIds, static_cast<int>(id));
  if (i >= 0) DistanceEdits[i].CommitText();
}

HBRUSH CDialogDelayCale::CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) {
  if (IsEditKind(kind)) {
    dc->SetTextColor(look::kValueBlue);
    // This colour fills the cells behind the text and the brush fills the rest of the box, so both
    // must be the same black.
    dc->SetBkColor(look::kBlack);
    return static_cast<HBRUSH>(BlackBrush.GetSafeHandle());
  }
  if (kind != CTLCOLOR_BTN && kind != CTLCOLOR_STATIC) return defaultBrush;
  const int id = wnd != nullptr ? wnd->GetDlgCtrlID() : 0;
  dc->SetTextColor(id == kDelayCaleUnitLabelId ? look::kBrightText : look::kLabelGrey);
  if (InLastRow(id)) return static_cast<HBRUSH>(HiddenRowBrush.GetSafeHandle());
  dc->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

bool CDialogDelayCale::ButtonFace(int id, bool pressed, look::Face& face) {
  if (id == IDCANCEL) {
    face.Picture = StartCancelFaceBitmap(pressed);
    return true;
  }
  if (id == kDelayCaleCalculateButtonId || id == kDelayCaleResetButtonId) {
    face = TextFace(pressed, id == kDelayCaleCalculateButtonId ? kDelayCalculateString : kDelayResetString,
                    look::kLabelGrey, ScaleDpi(12));
    return true;
  }
  return false;
}
