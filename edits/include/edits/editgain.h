// CEditGain: a level box that carries its output and input bit. With input bit 0 it is the
// output level box of one of CH7..CH12 in the main window (whose own focus-loss handler commits
// it); with input bit 1 << k it is a cell of the input mixing dialog, which it also tells when it
// loses the focus (WM_VALUE_ENTERED (output, input bit)), so that leaving a cell commits it as
// Enter does. After a wheel step it reports first and selects its text after.
#pragma once

#include "edits/level_edit.h"

class CEditGain : public LevelEdit {
 public:
  CEditGain() : LevelEdit(0, 0) {}
  // The output 0..11 and the input bit (0, or 1 << k) the box steps and reports; called once,
  // before the box takes input.
  void SetChannel(int output, int inputBit);

 protected:
  void StepByWheel(UINT key, short delta) override;
  afx_msg void OnKillFocus(CWnd* newWnd);
  DECLARE_MESSAGE_MAP()
};
