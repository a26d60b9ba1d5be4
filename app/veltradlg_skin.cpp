// The main window's skin: the background picture, every owner-drawn button drawn from its
// face (picture by state, model and DPI class, caption in the skin's caption font), the colours of labels,
// edits and buttons, and the two picture controls.
#include "app/main_window_faces.h"
#include "app/veltradlg.h"
#include "link/link_presence.h"
#include "look/face.h"
#include "look/palette.h"
#include "model/inputs.h"
#include "model/model.h"
#include "platform/bitmap.h"
#include "platform/paint_dc.h"
#include "resources/id_index.h"
#include "resources/resource_ids.h"
#include "routing/route_cells.h"
#include "ui/dpi.h"

#include <algorithm>
#include <span>

namespace {

// Edits that ask in the static kind while read-only or disabled take the window's ground: the EQ
// frequency and Q boxes, and the level and delay boxes of CH9..CH12.
bool IsDisabledEditOnGround(int id) {
  const auto lastFour = [id](std::span<const int, kOutputCount> ids) {
    return IndexOfId(ids.last(4), id) >= 0;
  };
  return IndexOfId(kFreqEditIds, id) >= 0 || IndexOfId(kQEditIds, id) >= 0 || lastFour(GainEditIds) ||
         lastFour(DelayEditIds);
}

// Whether the input column c of the routing matrix belongs to the group of the source.
bool InputLitBySource(int column, int source) {
  const std::span<const int> lit = InputsOfSource(source);
  return std::find(lit.begin(), lit.end(), column) != lit.end();
}

bool IsBrightLabel(int id) {
  if (id == kMasterCaptionId || id == kHighPassCaptionId || id == kLowPassCaptionId) return true;
  if (id == kConnectionLabelId) return LinkUp();
  const int input = FindLabelInput(id);
  return input >= 0 && InputLitBySource(input, Model.InputSource.load());
}

}  // namespace

void CVeltraDlg::OnDrawItem(int idCtl, LPDRAWITEMSTRUCT item) {
  look::Face face;
  if (MainWindowItemFace(idCtl, item->itemState, FaceInputs{PeqMode, CurveView.GetOverlayMask()}, face)) {
    if (const int band = IndexOfId(BandButtonIds, idCtl); band >= 0) BandButtonPictures[band] = face.Picture;
    CDC dc;
    dc.Attach(item->hDC);
    look::DrawFace(dc, item->rcItem, face);
    dc.Detach();
  }
  CDialogEx::OnDrawItem(idCtl, item);
}

HBRUSH CVeltraDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  CDialogEx::OnCtlColor(dc, wnd, ctlColor);
  if (wnd == nullptr || wnd->GetSafeHwnd() == m_hWnd) return DialogBrush;
  const int id = wnd->GetDlgCtrlID();
  switch (ctlColor) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX:
      dc->SetTextColor(look::kEditText);
      dc->SetBkMode(TRANSPARENT);
      return EditBrush;
    case CTLCOLOR_BTN:
    case CTLCOLOR_STATIC:
      dc->SetTextColor(IsBrightLabel(id) ? look::kBrightText : look::kCaptionGrey);
      // Such an edit draws its text opaque: behind it the window's colour, not the context's
      // pale default, or the dim text stands unreadable on a light box.
      if (IsDisabledEditOnGround(id)) {
        dc->SetBkColor(look::kDialogGround);
        return DialogBrush;
      }
      dc->SetBkMode(TRANSPARENT);
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    default:
      return DialogBrush;
  }
}

void CVeltraDlg::OnPaint() {
  if (IsIconic()) {
    // Nothing of a minimised window is on screen.
    CPaintDC paint(this);
    return;
  }
  {
    CPaintDC paint(this);
    CDC memory;
    memory.CreateCompatibleDC(&paint);
    CBitmap* previous = memory.SelectObject(&BackgroundBitmap);
    CRect client;
    GetClientRect(&client);
    paint.SetStretchBltMode(COLORONCOLOR);
    paint.StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, BackgroundInfo.bmWidth,
                     BackgroundInfo.bmHeight, SRCCOPY);
    memory.SelectObject(previous);
  }
  ShowUsbPicture();
  DrawChannelFrames();
  ShowLogoPicture();
  CDialogEx::OnPaint();
}

// Painting calls these at every paint: an unchanged picture is left alone, so it loads nothing.
void CVeltraDlg::ShowUsbPicture() {
  UsbPictureShown.Show(GetDlgItem(kUsbPictureId), UsbPicture(LinkUp()));
}

void CVeltraDlg::ShowLogoPicture() {
  CWnd* logo = GetDlgItem(kLogoPictureId);
  if (!LogoPictureShown.Show(logo, LogoPicture())) return;
  logo->SetWindowPos(nullptr, 0, 0, LogoPictureShown.Size().cx, LogoPictureShown.Size().cy, SWP_NOZORDER);
}
