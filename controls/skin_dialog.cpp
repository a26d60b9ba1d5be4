/*
 * Takes a dialog's paint, colour and draw messages and passes them to the virtual hooks
 * PaintBackground, CtlColour and ButtonFace, which a derived dialog may replace one by one. The
 * set-up helpers find controls by id and skip an id that is not there, so they have effect only
 * once the child windows exist.
 */
#include "controls/skin_dialog.h"

#include "look/fonts.h"
#include "look/palette.h"
#include "look/picture_size.h"
#include "platform/dc.h"
#include "platform/paint_dc.h"
#include "platform/winuser.h"
#include "skin/skin_table.h"
#include "ui/dpi.h"

#include <string_view>

namespace {

// The picture of a skin family in the DPI class of ScreenDpiX.
int SkinPicture(std::string_view family) {
  return veltra::skin::PictureOf(family, DPI_CLASS());
}

// The cell heights of the titles in the strips.
constexpr int kTitleHeights[5] = {14, 16, 18, 20, 22};

}  // namespace

CSkinDialog::CSkinDialog(UINT templateId, CWnd* parent) : CDialogEx(templateId, parent) {}

BEGIN_MESSAGE_MAP(CSkinDialog, CDialogEx)
ON_WM_PAINT()
ON_WM_NCHITTEST()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

int CSkinDialog::ForDpiClass(const int (&perClass)[5]) {
  // The index is not tested, so the DPI class must lie within 0 to 4.
  return perClass[DPI_CLASS()];
}

int CSkinDialog::CancelFaceBitmap(bool pressed) {
  return SkinPicture(pressed ? "close-down" : "close-up");
}

int CSkinDialog::CancelSizeBitmap() {
  // The size is taken from the minimise picture, while the faces drawn are the close ones;
  // DrawFace stretches a face over the control, so the two need not match.
  return SkinPicture("minimise-down");
}

int CSkinDialog::StartCancelFaceBitmap(bool pressed) {
  return SkinPicture(pressed ? "start-cancel-down" : "start-cancel-up");
}

int CSkinDialog::SwitchFaceBitmap(bool on) {
  return SkinPicture(on ? "mute-on" : "mute-off");
}

int CSkinDialog::DropArrowPng() {
  return veltra::skin::PngOf("drop-arrow", DPI_CLASS());
}

look::Face CSkinDialog::TextFace(bool pressed, UINT captionId, COLORREF colour, int captionHeight) {
  look::Face face;
  face.Picture = pressed ? kTextButtonPressedBitmap : kTextButtonBitmap;
  if (captionId != 0) face.Caption.LoadString(captionId);
  face.CaptionHeight = captionHeight;
  face.CaptionColour = colour;
  return face;
}

void CSkinDialog::LoadBackground(int bitmapId) {
  Background.DeleteObject();
  // Handle and size are cleared together, so after a failed load there is no bitmap and a size of
  // 0 x 0, and PaintBackground draws nothing.
  BackgroundSize = SIZE{0, 0};
  if (!Background.LoadBitmap(static_cast<UINT>(bitmapId))) return;
  BITMAP info = {};
  Background.GetBitmap(&info);
  BackgroundSize = SIZE{info.bmWidth, info.bmHeight};
}

void CSkinDialog::SizeToBitmap(int id, int bitmapId) {
  SizeControl(id, look::PictureSize(bitmapId));
}

void CSkinDialog::SizeControl(int id, SIZE size) {
  if (CWnd* control = GetDlgItem(id))
    control->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSkinDialog::SetTextAndFont(int id, UINT stringId, CFont& font) {
  CWnd* control = GetDlgItem(id);
  if (!control) return;
  CString text;
  text.LoadString(stringId);
  // The text comes before the font, because GiveLabelFont measures the text the label holds.
  control->SetWindowText(text);
  GiveLabelFont(*control, font);
}

// A control uses a font without owning it, so the font has to outlive the label. The label's
// height is only ever raised here, never lowered.
void CSkinDialog::GiveLabelFont(CWnd& label, CFont& font) {
  label.SetFont(&font);
  CString text;
  label.GetWindowText(text);
  CClientDC dc(&label);
  CFont* old = dc.SelectObject(&font);
  // An empty text would measure no height, so a blank stands in for it.
  const int cell = dc.GetTextExtent(text.IsEmpty() ? CString(L" ") : text).cy;
  dc.SelectObject(old);
  CRect r;
  label.GetWindowRect(&r);
  // SetWindowPos expects a child's position in its parent's client coordinates, here the dialog's.
  ScreenToClient(&r);
  if (r.Height() >= cell) return;
  const bool centred = (label.GetStyle() & SS_CENTERIMAGE) != 0;
  // A label from 40 to 56 with a cell of 20 becomes 38 to 58 when it centres its text, and 40 to
  // 60 otherwise.
  const int top = centred ? r.top - (cell - r.Height()) / 2 : r.top;
  label.SetWindowPos(nullptr, r.left, top, r.Width(), cell, SWP_NOZORDER | SWP_NOACTIVATE);
}

int CSkinDialog::TitleFontHeight() {
  return ForDpiClass(kTitleHeights);
}

void CSkinDialog::ShowTitle(int id, UINT stringId) {
  CString text;
  text.LoadString(stringId);
  ShowTitle(id, text);
}

void CSkinDialog::ShowTitle(int id, const CString& text) {
  // TitleFont is made anew on each call, so it serves one title label at a time.
  look::MakeCaptionFont(TitleFont, TitleFontHeight());
  if (CWnd* title = GetDlgItem(id)) {
    title->SetWindowText(text);
    GiveLabelFont(*title, TitleFont);
  }
}

void CSkinDialog::OnPaint() {
  // Constructing the paint DC validates the window. It is needed even when the hook draws nothing,
  // or WM_PAINT would keep coming.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  PaintBackground(dc, client);
}

void CSkinDialog::PaintBackground(CDC& dc, const CRect& client) {
  if (!Background.GetSafeHandle()) return;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(&Background);
  // The default stretch mode combines the colours of dropped pixels when shrinking; this one
  // simply leaves those pixels out.
  dc.SetStretchBltMode(COLORONCOLOR);
  dc.StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, BackgroundSize.cx, BackgroundSize.cy,
                SRCCOPY);
  // A bitmap can be selected into one DC at a time, so it is released for the next paint.
  memory.SelectObject(old);
}

LRESULT CSkinDialog::OnNcHitTest(CPoint screenPoint) {
  const LRESULT hit = CDialogEx::OnNcHitTest(screenPoint);
  // Because the body counts as caption, presses there arrive as WM_NCLBUTTONDOWN and not as
  // WM_LBUTTONDOWN.
  return hit == HTCLIENT ? HTCAPTION : hit;
}

HBRUSH CSkinDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  // The default handling comes first, since it may set colours in the DC that the hook then
  // overrides.
  const HBRUSH defaultBrush = CDialogEx::OnCtlColor(dc, wnd, kind);
  return CtlColour(dc, wnd, kind, defaultBrush);
}

bool CSkinDialog::IsEditKind(UINT kind) {
  return kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
}

HBRUSH CSkinDialog::CtlColour(CDC* dc, CWnd*, UINT kind, HBRUSH defaultBrush) {
  if (IsEditKind(kind)) return defaultBrush;
  return TransparentText(dc, look::kCaptionGrey);
}

// The null brush leaves the control's ground unpainted, so a text that changes is drawn over the
// old one unless the dialog beneath is repainted too.
HBRUSH CSkinDialog::TransparentText(CDC* dc, COLORREF colour) {
  dc->SetTextColor(colour);
  dc->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

// The handle is null until the dialog's set-up has made GroundBrush, so that has to happen before
// the first edit is drawn. The brush stays the dialog's own.
HBRUSH CSkinDialog::EditColours(CDC* dc) {
  dc->SetTextColor(look::kEditText);
  dc->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(GroundBrush.GetSafeHandle());
}

bool CSkinDialog::ButtonFace(int, bool, look::Face&) {
  return false;
}

void CSkinDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  look::Face face;
  if (dis && ButtonFace(id, (dis->itemState & ODS_SELECTED) != 0, face)) {
    CDC itemDc;
    // The DC is only borrowed from the draw request. Without the Detach below, the wrapper's
    // destructor would delete it.
    itemDc.Attach(dis->hDC);
    look::DrawFace(itemDc, dis->rcItem, face);
    itemDc.Detach();
  }
  CDialogEx::OnDrawItem(id, dis);
}

// The six rectangles do not overlap. For 300 x 200 and a title height of 30, the strip covers rows
// 1 to 29 and the body rows 30 to 198; the top line takes row 0, the left line column 0 from row 1
// down, the bottom line row 199 from column 1, and the right line column 299 in rows 1 to 198.
void PaintTitledGround(CDC& dc, const CRect& client, int titleHeight) {
  const int w = client.Width();
  const int h = client.Height();
  const int t = titleHeight;
  dc.FillSolidRect(CRect(1, 1, w - 1, t), look::kTitleStrip);
  dc.FillSolidRect(CRect(1, t, w - 1, h - 1), look::kDialogGround);
  dc.FillSolidRect(CRect(0, 0, w, 1), look::kFrameLine);
  dc.FillSolidRect(CRect(0, 1, 1, h), look::kFrameLine);
  dc.FillSolidRect(CRect(1, h - 1, w, h), look::kFrameLine);
  dc.FillSolidRect(CRect(w - 1, 1, w, h - 1), look::kFrameLine);
}
