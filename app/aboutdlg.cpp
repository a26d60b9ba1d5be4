/*
 * Sets up a modal box once in OnInitDialog (ground, fonts, texts) and then answers the skin base
 * class's drawing calls. Painting places the logo, while CtlColour and ButtonFace choose colours
 * and faces by control id. The id lists kLabels and kValues serve both stages, so an id added to
 * one gets its font and its text colour together.
 */
#include "app/aboutdlg.h"

#include "app/app_version.h"
#include "app/device_text.h"
#include "link/reply_dispatch.h"
#include "look/fonts.h"
#include "look/palette.h"
#include "model/model.h"
#include "ui/dpi.h"

namespace {

// The start-up dialog's flat ground, on which the logo sits without a seam.
constexpr int kBackgroundBitmap = 558;

constexpr int kLogos[5] = {684, 690, 691, 692, 693};
constexpr int kLabelHeights[5] = {12, 14, 16, 18, 20};

constexpr int kLabels[] = {kAboutAppLabelId, kAboutDeviceIdLabelId, kAboutMediaLabelId};
constexpr int kValues[] = {kAboutAppVersionId, kAboutDeviceIdTextId, kAboutMediaVersionId};

bool IsOneOf(int id, const int (&ids)[3]) {
  for (int each : ids)
    if (each == id) return true;
  return false;
}

}  // namespace

CAboutDlg::CAboutDlg(CWnd* parent) : CSkinDialog(IDD, parent) {}

BOOL CAboutDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  LoadBackground(kBackgroundBitmap);
  InitFonts();
  ShowVersions();
  return TRUE;
}

void CAboutDlg::InitFonts() {
  look::MakeCaptionFont(TitleFont, TitleFontHeight());
  // SetFont does not hand the font over to the control, so the font must live as long as the
  // dialog's controls and cannot be a local.
  if (CWnd* title = GetDlgItem(kAboutTitleId)) title->SetFont(&TitleFont);
  look::MakeCaptionFont(LabelFont, ForDpiClass(kLabelHeights));
  for (int id : kLabels)
    if (CWnd* label = GetDlgItem(id)) label->SetFont(&LabelFont);
  for (int id : kValues)
    if (CWnd* value = GetDlgItem(id)) value->SetFont(&LabelFont);
}

void CAboutDlg::ShowVersions() {
  SetDlgItemText(kAboutDeviceIdTextId, DeviceText(Model.DeviceIdText.Get()));
  SetDlgItemText(kAboutAppVersionId, kAppVersionText);
  const bool media = MediaVersionReceived.load() == 1;
  if (media) SetDlgItemText(kAboutMediaVersionId, DeviceText(Model.MediaVersionText.Get()));
  // The value and its label switch together, so no lone label stands there before a version has
  // arrived.
  for (int id : {kAboutMediaVersionId, kAboutMediaLabelId})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(media ? SW_SHOW : SW_HIDE);
}

void CAboutDlg::PaintBackground(CDC& dc, const CRect& client) {
  CSkinDialog::PaintBackground(dc, client);
  ShowLogo();
}

void CAboutDlg::ShowLogo() {
  CWnd* picture = GetDlgItem(kAboutLogoId);
  // Show returns true only on the call that first shows the logo, so later paints stop here and do
  // not move the control again. True also means picture is not null.
  if (!Logo.Show(picture, ForDpiClass(kLogos))) return;
  CRect client, place;
  GetClientRect(&client);
  picture->GetWindowRect(&place);
  ScreenToClient(&place);
  // Only x is worked out: a 540 pixel client and a 200 pixel logo give 170. The top stays where
  // the control already was.
  picture->SetWindowPos(nullptr, (client.Width() - Logo.Size().cx) / 2, place.top, Logo.Size().cx,
                        Logo.Size().cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

HBRUSH CAboutDlg::CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) {
  // The null test has to come before GetDlgCtrlID below.
  if (IsEditKind(kind) || wnd == nullptr) return CSkinDialog::CtlColour(dc, wnd, kind, defaultBrush);
  const int id = wnd->GetDlgCtrlID();
  if (IsOneOf(id, kLabels)) return TransparentText(dc, look::kLabelGrey);
  if (IsOneOf(id, kValues)) return TransparentText(dc, look::kEditText);
  return CSkinDialog::CtlColour(dc, wnd, kind, defaultBrush);
}

bool CAboutDlg::ButtonFace(int id, bool pressed, look::Face& face) {
  if (id != IDOK) return false;
  face = TextFace(pressed, kAboutCloseString, look::kCaptionGrey, ForDpiClass(kLabelHeights));
  return true;
}
