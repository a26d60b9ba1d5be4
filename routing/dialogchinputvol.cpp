/*
 * Runs a grid of mix levels in which each pair of output and input has an edit box and a slider
 * showing the same level. Opening the dialog sizes the window, then fills and places labels, boxes
 * and sliders according to DPI class and device model; cells without a place are hidden, but their
 * controls stay. Afterwards a level changes through a typed value or a slider, and ShowModelLevels
 * refreshes the whole grid. The arrays are indexed by input number, while messages and level
 * functions name an input by a single bit.
 */
#include "routing/dialogchinputvol.h"

#include "controls/fitting_font.h"
#include "look/fonts.h"
#include "look/palette.h"
#include "look/picture_size.h"
#include "model/inputs.h"
#include "model/model.h"
#include "model/values.h"
#include "routing/mix_grid.h"
#include "ui/control_places.h"
#include "ui/dpi.h"
#include "ui/window_messages.h"

namespace {

void Hide(CWnd* control) {
  if (control) control->ShowWindow(SW_HIDE);
}

void MoveTo(CWnd* control, POINT place) {
  if (control)
    control->SetWindowPos(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The level boxes' height before scaling, their widest text, and the room it keeps from each side
// of its box (the edit's own margin and a pixel of ground more).
constexpr int kMixEditHeight = 16;
// One font is fitted to this text and shared by all level boxes, so a wider level text would have
// to replace it here.
constexpr const wchar_t* kWidestLevelText = L"-60dB";
constexpr int kLevelTextRoom = 3;

// Input 3 becomes 8, the form in which the level functions expect it.
int InputBit(int input) {
  return 1 << input;
}

// The row of an input in the grid of this dialog's model, or kHiddenRow.
int RowOf(int input) {
  return MixRowOf(Model.ModelCode.load(), Model.AltInputLayout, input);
}

// The place of an input in the keyboard's order, Hi.1..BT-R.
int NavigationPlaceOf(int input) {
  return InputBitToMixSlot(InputBit(input));
}

}  // namespace

CDialogChInputVol::CDialogChInputVol(CWnd* parent) : CSkinDialog(IDD, parent) {}

BEGIN_MESSAGE_MAP(CDialogChInputVol, CSkinDialog)
ON_BN_CLICKED(IDOK, &CDialogChInputVol::OnBnClickedOk)
ON_MESSAGE(WM_VALUE_STEPPED, &CDialogChInputVol::OnValueStepped)
ON_MESSAGE(WM_VALUE_ENTERED, &CDialogChInputVol::OnValueEntered)
ON_WM_HSCROLL()
ON_MESSAGE(WM_FOCUS_NAV, &CDialogChInputVol::NavigateCell)
END_MESSAGE_MAP()

void CDialogChInputVol::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  // Binds each box and slider object to its template control; the layout methods need those
  // windows.
  for (int o = 0; o < kOutputs; ++o)
    for (int k = 0; k < kInputs; ++k) DDX_Control(dx, ChInputVolEditIds[o][k], CellEdits[o][k]);
  for (int o = 0; o < kOutputs; ++o)
    for (int k = 0; k < kInputs; ++k) DDX_Control(dx, ChInputVolSliderIds[o][k], CellSliders[o][k]);
}

BOOL CDialogChInputVol::OnInitDialog() {
  // Has to come first, because MFC's data exchange attaches the cell controls used below.
  CSkinDialog::OnInitDialog();
  const SIZE size = MixWindowSize(Model.ModelCode.load(), Model.AltInputLayout, DPI_CLASS());
  // The window gets its size before the layout, since SizeCancelButton measures the client width.
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GroundBrush.CreateSolidBrush(look::kEditGround);
  SizeCancelButton();
  LayoutMixLabels();
  LayoutMixEdits();
  LayoutMixSliders();
  CEditGain& first = CellEdits[0][0];
  first.SetSel(0, -1);
  first.SetFocus();
  // FALSE tells Windows that the focus is already set; TRUE would let it move to the dialog's
  // default control.
  return FALSE;
}

void CDialogChInputVol::SizeCancelButton() {
  CWnd* cancel = GetDlgItem(IDCANCEL);
  if (!cancel) return;
  const SIZE button = look::PictureSize(CancelSizeBitmap());
  CRect client;
  GetClientRect(&client);
  // Leaves about half a button width free at the right: a 20 pixel button in a 400 pixel client
  // starts at 370 and ends at 390.
  const int x = client.Width() - 3 * (button.cx / 2);
  // The added 1 rounds an odd remainder up: a title height of 30 and a button height of 17 give 7.
  const int y = (MixTitleHeight - button.cy + 1) / 2;
  cancel->SetWindowPos(nullptr, x, y, button.cx, button.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDialogChInputVol::LayoutMixLabels() {
  const int dpiClass = DPI_CLASS();
  const MixGridClass& grid = MixGridClassOf(dpiClass);
  const DeviceModel model = Model.ModelCode.load();
  look::MakeCaptionFont(TitleFont, grid.TitleFontHeight);
  SetTextAndFont(kMixTitleLabelId, kMixingTitleString, TitleFont);
  // The template puts CH9 and CH12 a unit higher than the others: all stand level with CH1.
  int columnTop = 0;
  if (CWnd* first = GetDlgItem(ChInputVolColumnLabelIds[0])) {
    CRect r;
    first->GetWindowRect(&r);
    ScreenToClient(&r);
    columnTop = r.top;
  }
  for (int o = 0; o < kOutputs; ++o) {
    CWnd* label = GetDlgItem(ChInputVolColumnLabelIds[o]);
    if (!label) continue;
    GiveLabelFont(*label, TitleFont);
    if (!MixColumnShown(model, o)) {
      Hide(label);
      continue;
    }
    label->ShowWindow(SW_SHOW);
    CRect r;
    label->GetWindowRect(&r);
    ScreenToClient(&r);
    // The label keeps its width and is centred on the column: a centre of 100 and a width of 31
    // give a left edge of 85.
    MoveTo(label, POINT{MixColumnCentre(dpiClass, o) - r.Width() / 2, columnTop});
  }
  look::MakeCaptionFont(LabelFont, grid.RowLabelFontHeight);
  const bool usb = Model.InputSource.load() == kSourceUsb;
  for (int k = 0; k < kInputs; ++k) {
    CWnd* label = GetDlgItem(ChInputVolRowLabelIds[k]);
    if (!label) continue;
    UINT name = static_cast<UINT>(model == DeviceModel::kTwelve ? InputShortNameIds[k] : InputNameIds[k]);
    // With USB as the source, the two Bluetooth rows take the USB names, whichever name set the
    // model selected.
    if (usb && k == kBtLeftInput) name = kUsbLeftString;
    if (usb && k == kBtRightInput) name = kUsbRightString;
    SetTextAndFont(ChInputVolRowLabelIds[k], name, LabelFont);
    const int row = RowOf(k);
    if (row == kHiddenRow) {
      Hide(label);
    } else {
      PlaceRowLabel(*label, dpiClass, row);
    }
  }
}

// The label keeps the table's top and reaches as far below the middle of its row's level boxes
// as it starts above it, its text centred: a text at the top of a label lies higher than the
// boxes' text from class 1 on.
void CDialogChInputVol::PlaceRowLabel(CWnd& label, int dpiClass, int row) {
  const POINT at = MixRowLabelPlace(dpiClass, row);
  // Only the y is used, taken from the first column. If the label starts at 98 and a 16 pixel box
  // at 100, the middle is 108 and the label becomes 2 * (108 - 98) = 20 high.
  const int boxMiddle = MixEditPlace(dpiClass, 0, row).y + ScaleDpi(kMixEditHeight) / 2;
  CRect r;
  label.GetWindowRect(&r);
  label.ModifyStyle(0, SS_CENTERIMAGE);
  label.SetWindowPos(nullptr, at.x, at.y, r.Width(), 2 * (boxMiddle - at.y), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDialogChInputVol::LayoutMixEdits() {
  const int dpiClass = DPI_CLASS();
  const SIZE box{MixGridClassOf(dpiClass).EditWidth, ScaleDpi(kMixEditHeight)};
  // All boxes are resized first, because the client width of the first one decides the font below.
  for (int o = 0; o < kOutputs; ++o)
    for (int k = 0; k < kInputs; ++k) SizeControl(ChInputVolEditIds[o][k], box);
  LOGFONTW font{};
  CEditGain& first = CellEdits[0][0];
  if (CFont* dialogFont = first.GetFont()) dialogFont->GetLogFont(&font);
  CRect client;
  first.GetClientRect(&client);
  // The text room is subtracted on both sides: at a scale of 1, a client width of 40 leaves 34 for
  // the text.
  const LOGFONTW fitting =
      FittingFont(first, font, kWidestLevelText, client.Width() - 2 * ScaleDpi(kLevelTextRoom));
  LevelFont.CreateFontIndirect(&fitting);
  const DeviceModel model = Model.ModelCode.load();
  for (int o = 0; o < kOutputs; ++o) {
    for (int k = 0; k < kInputs; ++k) {
      CEditGain& edit = CellEdits[o][k];
      edit.SetFont(&LevelFont);
      edit.SetChannel(o, InputBit(k));
      CString text;
      FormatMixLevel(text, o, InputBit(k));
      edit.SetWindowText(text);
      // Hidden cells have received font, channel and text by now, so only their visibility differs
      // from the others.
      const int row = RowOf(k);
      if (row == kHiddenRow || !MixColumnShown(model, o)) {
        Hide(&edit);
      } else {
        MoveTo(&edit, MixEditPlace(dpiClass, o, row));
      }
    }
  }
}

void CDialogChInputVol::LayoutMixSliders() {
  const int dpiClass = DPI_CLASS();
  const MixGridClass& grid = MixGridClassOf(dpiClass);
  const SIZE thumb = look::PictureSize(grid.SliderThumbBitmap);
  const DeviceModel model = Model.ModelCode.load();
  for (int o = 0; o < kOutputs; ++o) {
    for (int k = 0; k < kInputs; ++k) {
      CNewSliderCtrl& slider = CellSliders[o][k];
      slider.SetPos(GetMixLevel(o, InputBit(k)));
      // Slider positions are the mix levels themselves, from 0 to kLevelOff, which lets OnHScroll
      // store GetPos without conversion.
      slider.SetRange(0, kLevelOff, FALSE);
      slider.SetLineSize(1);
      slider.SetThumbOffset(grid.ThumbOffset);
      slider.SetSplitAtThumbCentre();
      slider.SetThumbBitmap(static_cast<UINT>(grid.SliderThumbBitmap), thumb.cx, thumb.cy);
      slider.SetChannelBitmaps(static_cast<UINT>(grid.SliderEndBitmap),
                               static_cast<UINT>(grid.SliderStartBitmap));
    }
  }
  for (int o = 0; o < kOutputs; ++o) {
    for (int k = 0; k < kInputs; ++k) {
      const int row = RowOf(k);
      if (row == kHiddenRow || !MixColumnShown(model, o)) {
        Hide(&CellSliders[o][k]);
      } else {
        MoveTo(&CellSliders[o][k], MixSliderPlace(dpiClass, o, row));
      }
    }
  }
}

void CDialogChInputVol::PaintBackground(CDC& dc, const CRect& client) {
  PaintTitledGround(dc, client, MixTitleHeight);
}

HBRUSH CDialogChInputVol::CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH /*defaultBrush*/) {
  if (IsEditKind(kind)) return EditColours(dc);
  const int id = wnd ? wnd->GetDlgCtrlID() : 0;
  // The range test relies on the column label ids being consecutive; another control with an id in
  // between would also get the bright text.
  const bool columnLabel = id >= ChInputVolColumnLabelIds[0] && id <= ChInputVolColumnLabelIds[kOutputs - 1];
  return TransparentText(dc, columnLabel ? look::kBrightText : look::kCaptionGrey);
}

bool CDialogChInputVol::ButtonFace(int id, bool pressed, look::Face& face) {
  if (id != IDCANCEL) return false;
  face.Picture = CancelFaceBitmap(pressed);
  return true;
}

void CDialogChInputVol::ShowModelLevels() {
  for (int o = 0; o < kOutputs; ++o) {
    for (int k = 0; k < kInputs; ++k) {
      CString text;
      ShowLevel(Cell{o, k}, text);
      CellEdits[o][k].SetWindowText(text);
    }
  }
}

// Pressing Enter in a dialog sends IDOK. This empty handler keeps the dialog open, where the
// default one would close it.
void CDialogChInputVol::OnBnClickedOk() {}

LRESULT CDialogChInputVol::OnValueStepped(WPARAM output, LPARAM inputBit) {
  Cell cell;
  if (!CellOfMessage(output, inputBit, cell)) return 0;
  CString text;
  ShowLevel(cell, text);
  CellEdits[cell.Output][cell.Input].SetWindowText(text);
  return 0;
}

LRESULT CDialogChInputVol::OnValueEntered(WPARAM output, LPARAM inputBit) {
  Cell cell;
  if (!CellOfMessage(output, inputBit, cell)) return 0;
  CEditGain& edit = CellEdits[cell.Output][cell.Input];
  CString text;
  edit.GetWindowText(text);
  // Any result other than 1 drops the typed text: the box is rewritten from the current level and
  // the slider is not touched.
  if (ParseLevelText(text, cell.Output, InputBit(cell.Input)) == 1) {
    ShowLevel(cell, text);
  } else {
    FormatMixLevel(text, cell.Output, InputBit(cell.Input));
  }
  edit.SetWindowText(text);
  // Selects the whole text, so that the next typing replaces it.
  edit.SetSel(0, -1, TRUE);
  return 0;
}

void CDialogChInputVol::OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) {
  Cell cell;
  if (CellOfSlider(scrollBar, cell)) {
    const int bit = InputBit(cell.Input);
    // Storing comes before formatting, so the box shows the level just set.
    StoreMixLevel(cell.Output, bit, CellSliders[cell.Output][cell.Input].GetPos());
    CString text;
    FormatMixLevel(text, cell.Output, bit);
    CellEdits[cell.Output][cell.Input].SetWindowText(text);
  }
  CSkinDialog::OnHScroll(code, pos, scrollBar);
}

LRESULT CDialogChInputVol::NavigateCell(WPARAM key, LPARAM) {
  int outputStep = 0;
  int placeStep = 0;
  switch (key) {
    case VK_RIGHT:
      outputStep = 1;
      break;
    case VK_LEFT:
      outputStep = -1;
      break;
    case VK_NEXT:
      placeStep = 1;
      break;
    case VK_PRIOR:
      placeStep = -1;
      break;
    default:
      return 0;
  }
  Cell from;
  if (!CellOfFocus(from)) return 0;
  Cell to = from;
  // The loop turns places back into inputs through InputDisplayOrder, so NavigationPlaceOf has to
  // be its inverse; otherwise a step would start from the wrong cell.
  int place = NavigationPlaceOf(from.Input);
  // At most once round the row or column: back at the start, the start is the target.
  do {
    // Adding kOutputs before the remainder keeps the value from going negative: a step left from
    // output 0 gives kOutputs - 1. The place wraps the same way, and the axis whose step is 0
    // stays put.
    to.Output = (to.Output + outputStep + kOutputs) % kOutputs;
    place = (place + placeStep + kInputs) % kInputs;
    to.Input = InputDisplayOrder[place];
  } while (!IsShown(to) && (to.Output != from.Output || to.Input != from.Input));
  CellEdits[to.Output][to.Input].SendMessage(WM_FOCUS_NAV, 0, 0);
  return 0;
}

bool CDialogChInputVol::CellOfMessage(WPARAM output, LPARAM inputBit, Cell& cell) {
  // WPARAM is unsigned, so a negative output arrives as a huge value and is refused by this one
  // comparison.
  if (output >= static_cast<WPARAM>(kOutputs)) return false;
  for (int k = 0; k < kInputs; ++k) {
    // The mask must equal one input's bit exactly: 4 finds input 2, while 0 or 12, which is two
    // bits, finds no cell.
    if (inputBit != static_cast<LPARAM>(InputBit(k))) continue;
    cell = Cell{static_cast<int>(output), k};
    return true;
  }
  return false;
}

bool CDialogChInputVol::CellOfSlider(const CWnd* slider, Cell& cell) const {
  if (!slider) return false;
  for (int o = 0; o < kOutputs; ++o) {
    for (int k = 0; k < kInputs; ++k) {
      // Window handles are compared instead of object addresses, because MFC can represent a
      // window by a temporary CWnd.
      if (CellSliders[o][k].m_hWnd != slider->m_hWnd) continue;
      cell = Cell{o, k};
      return true;
    }
  }
  return false;
}

bool CDialogChInputVol::CellOfFocus(Cell& cell) const {
  const CWnd* focus = GetFocus();
  if (!focus) return false;
  for (int o = 0; o < kOutputs; ++o) {
    for (int place = 0; place < kInputs; ++place) {
      const int k = InputDisplayOrder[place];
      if (CellEdits[o][k].m_hWnd != focus->m_hWnd) continue;
      cell = Cell{o, k};
      return true;
    }
  }
  return false;
}

bool CDialogChInputVol::IsShown(const Cell& cell) const {
  // Reads the control's own style bit; IsWindowVisible would also depend on the parent windows
  // being visible.
  return (CellEdits[cell.Output][cell.Input].GetStyle() & WS_VISIBLE) != 0;
}

void CDialogChInputVol::ShowLevel(const Cell& cell, CString& text) {
  CNewSliderCtrl& slider = CellSliders[cell.Output][cell.Input];
  // The callback moves and redraws the slider, while the text comes back through the reference;
  // callers put it into the edit box themselves.
  ShowMixLevel(
      [&slider](int position) {
        slider.SetPos(position);
        slider.Invalidate(TRUE);
      },
      text, cell.Output, InputBit(cell.Input));
}
