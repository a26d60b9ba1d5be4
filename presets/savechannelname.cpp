/*
 * Asks for a new name for one output channel. The constructor takes the channel index and old name
 * before a window exists, OnInitDialog shows them, and OK copies the typed text into NewName
 * before closing.
 */
#include "presets/savechannelname.h"

#include "look/fonts.h"
#include "look/palette.h"
#include "presets/device_name.h"
#include "ui/dpi.h"

#include <cstring>

CSaveChannelName::CSaveChannelName(int output, const char* name, CWnd* parent)
    : CSkinDialog(IDD, parent), Output(output) {
  // OldName then stays empty, and OnInitDialog shows the channel's label in its place.
  if (name == nullptr) return;
  // Exactly the entry's 20 bytes: a name without a terminating zero is read whole, never beyond.
  DeviceName bytes{};
  std::memcpy(bytes.data(), name, kDeviceNameSize);
  OldName = DeviceNameText(bytes);
}

BEGIN_MESSAGE_MAP(CSaveChannelName, CSkinDialog)
ON_BN_CLICKED(IDOK, &CSaveChannelName::OnBnClickedOk)
END_MESSAGE_MAP()

void CSaveChannelName::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
}

BOOL CSaveChannelName::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  LoadBackground();
  InitFonts();
  // An index outside 0..11 falls back to the first label: 11 takes entry 11, but 12 or -1 takes
  // entry 0.
  TitleName.LoadString(kChannelLabelStrings[Output >= 0 && Output < 12 ? Output : 0]);
  SetWindowText(TitleName);
  ShowTitle(kStripTitleId, TitleName);
  SetDlgItemText(kOldChannelNameEditId, OldName.IsEmpty() ? TitleName : OldName);
  if (CWnd* edit = GetDlgItem(kNewChannelNameEditId)) edit->SetFocus();
  // FALSE keeps the focus just set; TRUE would let Windows move it to the default control.
  return FALSE;
}

void CSaveChannelName::InitFonts() {
  // The labels use this font without owning it, so it must outlive them.
  look::MakeCaptionFont(LabelFont, ScaleDpi(12));
  for (int id : {kOldChannelNameLabelId, kNewChannelNameLabelId})
    if (CWnd* label = GetDlgItem(id)) label->SetFont(&LabelFont);
}

HBRUSH CSaveChannelName::CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) {
  if (IsEditKind(kind)) return defaultBrush;
  if (wnd != nullptr && wnd->GetDlgCtrlID() == kOldChannelNameEditId) return defaultBrush;
  if (wnd != nullptr && wnd->GetDlgCtrlID() == kStripTitleId) return TransparentText(dc, look::kCaptionGrey);
  return TransparentText(dc, look::kLabelGrey);
}

bool CSaveChannelName::ButtonFace(int id, bool pressed, look::Face& face) {
  if (id != IDOK && id != IDCANCEL) return false;
  face = TextFace(pressed, id == IDOK ? kOkString : kCancelString, look::kLabelGrey, ScaleDpi(12));
  return true;
}

void CSaveChannelName::OnBnClickedOk() {
  UpdateData(TRUE);
  GetDlgItemText(kNewChannelNameEditId, NewName);
  CSkinDialog::OnOK();
}
