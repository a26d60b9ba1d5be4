// CDialogChInputVol: the input mixing dialog. For every output (a column) and input (a row) one
// cell: a level box and a horizontal slider that both show that pair's entry of MixLevels.
//
// The grid is laid out once, when the dialog opens, for ModelCode, AltInputLayout and the DPI
// class (routing/mix_grid.h); the row labels take the inputs' names by InputSource and model.
// Every edit is stored into MixLevels at once; the dialog sends nothing to the device (the main
// window's upload carries the levels while the dialog's loop runs its timers) and closing it
// undoes nothing. Enter does nothing (the hidden default button has an empty handler); Esc and
// the Cancel button close it.
//
// Cell messages:
// - WM_VALUE_STEPPED (output, input bit): the cell's box has stepped its level; slider and text
//   show it.
// - WM_VALUE_ENTERED (output, input bit), on Enter and when a cell loses the focus: the text is
//   parsed; a new level moves the slider; the text becomes the model's, all of it selected.
// - WM_HSCROLL from a cell's slider, whatever the code: its position is stored and shown in the
//   cell's text.
// - WM_FOCUS_NAV (key): Left and Right move to the previous or next output in the row, Page Up
//   and Page Down to the previous or next input in the shown order (InputDisplayOrder), both
//   wrapping and skipping hidden cells.
// A message that names no cell changes nothing.
#pragma once

#include "controls/newsliderctrl.h"
#include "controls/skin_dialog.h"
#include "edits/editgain.h"
#include "resources/resource_ids.h"

class CDialogChInputVol : public CSkinDialog {
 public:
  enum { IDD = kMixingDialog };
  static constexpr int kOutputs = 12;
  static constexpr int kInputs = 16;

  explicit CDialogChInputVol(CWnd* parent = nullptr);

  // Every cell's box and slider at the model's level again, as after a read of the device.
  void ShowModelLevels();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void PaintBackground(CDC& dc, const CRect& client) override;
  HBRUSH CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) override;
  bool ButtonFace(int id, bool pressed, look::Face& face) override;

  afx_msg void OnBnClickedOk();
  afx_msg LRESULT OnValueStepped(WPARAM output, LPARAM inputBit);
  afx_msg LRESULT OnValueEntered(WPARAM output, LPARAM inputBit);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
  afx_msg LRESULT NavigateCell(WPARAM key, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  struct Cell {
    int Output = 0;
    int Input = 0;  // input index k; the input bit is 1 << k
  };

  // The Cancel button in the title strip, one and a half of its widths from the right edge.
  void SizeCancelButton();
  // Title and column labels in the title font; row labels placed, hidden and named.
  void LayoutMixLabels();
  void PlaceRowLabel(CWnd& label, int dpiClass, int row);
  void LayoutMixEdits();
  void LayoutMixSliders();

  // The cell a level box's message names; false for an output or input bit of no cell.
  static bool CellOfMessage(WPARAM output, LPARAM inputBit, Cell& cell);
  bool CellOfSlider(const CWnd* slider, Cell& cell) const;
  bool CellOfFocus(Cell& cell) const;
  bool IsShown(const Cell& cell) const;
  // Slider at the model's level, repainted, and the level's text.
  void ShowLevel(const Cell& cell, CString& text);

  // The level boxes' font: the dialog's own, smaller where a box is too narrow to hold "-60dB"
  // with a margin each side.
  CFont LevelFont;
  CEditGain CellEdits[kOutputs][kInputs];
  CNewSliderCtrl CellSliders[kOutputs][kInputs];
};
