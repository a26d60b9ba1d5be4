/*
 * Runs the wait for a device as a timer-driven modal dialog. OnInitDialog sizes the controls and
 * starts the timer; each tick either ends the dialog, when DeviceIdentified is 1, or moves the lit
 * dot on. Clicks only change Selection, which ButtonFace reads when the buttons are drawn again,
 * and SelectModel turns it into the model code on Enter. The waiting line is placed from the
 * logo's size, so the logo has to be shown before the line is painted.
 */
#include "app/dialoglogo.h"

#include "link/reply_dispatch.h"
#include "look/fonts.h"
#include "look/palette.h"
#include "look/picture_size.h"
#include "model/model.h"
#include "platform/sync.h"
#include "platform/winapp.h"
#include "resources/load_text.h"
#include "ui/dpi.h"
#include "ui/program_globals.h"

namespace {

constexpr int kBackgroundBitmap = 558;
constexpr UINT kWaitPeriodMs = 5;
// How long one dot stays lit; a full round of three takes 1200 ms.
constexpr DWORD kDotPeriodMs = 400;

// The model buttons 1..4 with their labels (button 1 has none that answers).
struct ModelButton {
  // The value Selection takes when this button or its label is clicked.
  int Selection;
  int ButtonId;
  // 0 means no label.
  int LabelId;
};
constexpr ModelButton kModelButtons[] = {{1, kStartupModelButtonIds[0], 0},
                                         {2, kStartupModelButtonIds[1], kStartupModelLabelIds[0]},
                                         {3, kStartupModelButtonIds[2], kStartupModelLabelIds[1]},
                                         {4, kStartupModelButtonIds[3], kStartupModelLabelIds[2]}};

// By DPI class 0..4.
constexpr SIZE kDialogSizes[5] = {{450, 234}, {540, 272}, {675, 351}, {776, 400}, {900, 450}};
constexpr int kModelSelected[5] = {238, 366, 367, 664, 368};
constexpr int kModelNormal[5] = {239, 372, 373, 666, 374};
constexpr int kEnterPressed[5] = {683, 686, 687, 688, 689};
constexpr int kEnterNormal[5] = {229, 511, 512, 671, 534};
constexpr int kLogos[5] = {684, 690, 691, 692, 693};
constexpr POINT kLogoCorners[5] = {{102, 60}, {122, 66}, {158, 80}, {180, 90}, {220, 110}};

}  // namespace

CDialogLogo::CDialogLogo(CWnd* parent) : CSkinDialog(IDD, parent) {}

BEGIN_MESSAGE_MAP(CDialogLogo, CSkinDialog)
ON_BN_CLICKED(kStartupEnterButtonId, &CDialogLogo::SelectModel)
ON_BN_CLICKED(IDCANCEL, &CDialogLogo::OnBnClickedCancel)
ON_CONTROL_RANGE(BN_CLICKED, kStartupModelButtonIds[2], kStartupModelButtonIds[2],
                 &CDialogLogo::OnBnClickedModel)
ON_CONTROL_RANGE(BN_CLICKED, kStartupModelButtonIds[1], kStartupModelButtonIds[1],
                 &CDialogLogo::OnBnClickedModel)
ON_CONTROL_RANGE(BN_CLICKED, kStartupModelButtonIds[3], kStartupModelButtonIds[3],
                 &CDialogLogo::OnBnClickedModel)
ON_CONTROL_RANGE(STN_CLICKED, kStartupModelLabelIds[0], kStartupModelLabelIds[2],
                 &CDialogLogo::OnBnClickedModel)
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CDialogLogo::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  LoadBackground(kBackgroundBitmap);
  SizeToClass();
  InitOfflineRow();
  // Taken before the timer starts, because the ticks count the dots from it.
  WaitStart = GetTickCount();
  SetTimer(TIMER_WAIT_DEVICE, kWaitPeriodMs, nullptr);
  return TRUE;
}

void CDialogLogo::SizeToClass() {
  const SIZE size = kDialogSizes[DPI_CLASS()];
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The close button in the top-right corner: the class sizes do not all keep the template's
  // proportions.
  const SIZE cancel = look::PictureSize(StartCancelFaceBitmap(true));
  // Measured back from the right edge: a 540 wide dialog, a 30 wide picture and a scaled margin of
  // 4 put the button at x 506.
  if (CWnd* button = GetDlgItem(IDCANCEL))
    button->SetWindowPos(nullptr, size.cx - cancel.cx - ScaleDpi(3), ScaleDpi(2), cancel.cx, cancel.cy,
                         SWP_NOZORDER | SWP_NOACTIVATE);
  // The normal picture sets the size for both states, so a button keeps its rectangle when it
  // becomes selected.
  for (const ModelButton& button : kModelButtons) SizeToBitmap(button.ButtonId, ForDpiClass(kModelNormal));
  SizeToBitmap(kStartupEnterButtonId, ForDpiClass(kEnterNormal));
}

void CDialogLogo::InitOfflineRow() {
  // PaintWaitingLine draws with this font too, not just the labels.
  look::MakeCaptionFont(LabelFont, ScaleDpi(12));
  SetTextAndFont(kStartupHintId, kOfflineHintString, LabelFont);
  for (const ModelButton& button : kModelButtons)
    if (CWnd* label = GetDlgItem(button.LabelId)) label->SetFont(&LabelFont);
}

void CDialogLogo::OnOK() {
  // The base OnOK is not called, since SelectModel ends the dialog itself.
  SelectModel();
}

void CDialogLogo::SelectModel() {
  // Selection is a button number, not a channel count: 2 is kTen, 3 is kTwelve and 4, the starting
  // value, is kSix. Any other value leaves ModelCode as it was.
  switch (Selection) {
    case 2:
      Model.ModelCode = DeviceModel::kTen;
      break;
    case 3:
      Model.ModelCode = DeviceModel::kTwelve;
      break;
    case 4:
      Model.ModelCode = DeviceModel::kSix;
      break;
    default:
      break;
  }
  RelayoutRequest = 1;
  // Comes after ModelCode is set, because the defaults belong to the chosen model.
  SetDefaultRouteMasks();
  EndDialog(IDOK);
}

void CDialogLogo::OnBnClickedCancel() {
  // SendMessage returns only after the main window has handled WM_CLOSE, so the closing work is
  // done before this dialog ends.
  if (CWnd* mainWindow = AfxGetMainWnd()) mainWindow->SendMessage(WM_CLOSE);
  CSkinDialog::OnCancel();
}

void CDialogLogo::OnBnClickedModel(UINT id) {
  for (const ModelButton& button : kModelButtons) {
    if (static_cast<int>(id) != button.ButtonId && static_cast<int>(id) != button.LabelId) continue;
    Selection = button.Selection;
    // All the buttons are redrawn, because the one selected before must lose its mark as the new
    // one gains it.
    RepaintModelButtons();
    return;
  }
}

void CDialogLogo::RepaintModelButtons() {
  for (const ModelButton& button : kModelButtons)
    if (CWnd* control = GetDlgItem(button.ButtonId)) control->Invalidate();
}

void CDialogLogo::OnTimer(UINT_PTR id) {
  if (id == TIMER_WAIT_DEVICE) {
    if (DeviceIdentified.load() == 1) {
      EndDialog(IDOK);
    } else {
      // 900 ms after the start gives 900 / 400 = 2, so dot 2; 1250 ms gives 3 % 3 = 0, the first
      // dot again. The unsigned subtraction stays right when the tick count wraps round.
      const int dot = static_cast<int>((GetTickCount() - WaitStart) / kDotPeriodMs % 3);
      // Ticks come far more often than the dot changes, so only a change asks for a repaint, and
      // only of the line's strip.
      if (dot != LitDot) {
        LitDot = dot;
        const CRect line = WaitingLineRect();
        InvalidateRect(&line, FALSE);
      }
    }
  }
  CSkinDialog::OnTimer(id);
}

bool CDialogLogo::ButtonFace(int id, bool pressed, look::Face& face) {
  if (id == IDCANCEL) {
    face.Picture = StartCancelFaceBitmap(pressed);
    return true;
  }
  if (id == kStartupEnterButtonId) {
    face.Picture = ForDpiClass(pressed ? kEnterPressed : kEnterNormal);
    face.Caption = LoadText(kEnterCaptionString);
    face.CaptionColour = look::kLabelGrey;
    face.CaptionHeight = ScaleDpi(12);
    return true;
  }
  for (const ModelButton& button : kModelButtons) {
    if (id != button.ButtonId) continue;
    // The pressed state plays no part here; the picture follows Selection alone.
    face.Picture = ForDpiClass(Selection == button.Selection ? kModelSelected : kModelNormal);
    return true;
  }
  return false;
}

void CDialogLogo::PaintBackground(CDC& dc, const CRect& client) {
  CSkinDialog::PaintBackground(dc, client);
  // Must come before the waiting line, which is placed below the logo and left out until the logo
  // is shown.
  ShowLogo();
  PaintWaitingLine(dc);
}

void CDialogLogo::ShowLogo() {
  CWnd* picture = GetDlgItem(kStartupLogoId);
  // True only on the first successful call, so the control is moved to its corner once and not at
  // every paint.
  if (!Logo.Show(picture, ForDpiClass(kLogos))) return;
  const POINT corner = kLogoCorners[DPI_CLASS()];
  picture->SetWindowPos(nullptr, corner.x, corner.y, Logo.Size().cx, Logo.Size().cy,
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

CRect CDialogLogo::WaitingLineRect() const {
  const int c = DPI_CLASS();
  // With the class 0 corner at y 60, a logo 90 high and a scaled gap of 6, the line starts at 156.
  const int top = kLogoCorners[c].y + Logo.Size().cy + ScaleDpi(6);
  CRect client;
  GetClientRect(&client);
  return CRect(client.left, top, client.right, top + ScaleDpi(18));
}

void CDialogLogo::PaintWaitingLine(CDC& dc) {
  // Until the logo is shown its size reads as zero, and the line would land where the logo
  // belongs.
  if (!Logo.Shown()) return;
  const CRect line = WaitingLineRect();
  CString text;
  text.LoadString(kSearchingString);
  CFont* oldFont = dc.SelectObject(&LabelFont);
  SIZE extent = {0, 0};
  GetTextExtentPoint32W(dc.GetSafeHdc(), text, text.GetLength(), &extent);
  const int dot = ScaleDpi(5);
  const int gap = ScaleDpi(4);
  // Text, space and dots are centred as one block: a text of 100 with the unscaled sizes makes 100
  // + 8 + 15 + 8 = 131, which in a 450 wide line starts at 159.
  const int width = extent.cx + ScaleDpi(8) + 3 * dot + 2 * gap;
  const int left = line.left + (line.Width() - width) / 2;
  CRect textRect(left, line.top, left + extent.cx, line.bottom);
  dc.SetTextColor(look::kCaptionGrey);
  dc.SetBkMode(TRANSPARENT);
  dc.DrawText(text, text.GetLength(), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc.SelectObject(oldFont);
  const int y = line.top + (line.Height() - dot) / 2;
  int x = textRect.right + ScaleDpi(8);
  const HDC hdc = dc.GetSafeHdc();
  // Without a pen the dots get no outline, only their fill.
  const HGDIOBJ oldPen = ::SelectObject(hdc, GetStockObject(NULL_PEN));
  for (int i = 0; i < 3; ++i) {
    // Each brush lives for one pass, so the old one is selected back before this one is destroyed;
    // a brush still selected into a device context must not be deleted.
    CBrush brush;
    brush.CreateSolidBrush(i == LitDot ? look::kDotLit : look::kDotDark);
    const HGDIOBJ oldBrush = ::SelectObject(hdc, brush.GetSafeHandle());
    ::Ellipse(hdc, x, y, x + dot + 1, y + dot + 1);
    ::SelectObject(hdc, oldBrush);
    x += dot + gap;
  }
  ::SelectObject(hdc, oldPen);
}
