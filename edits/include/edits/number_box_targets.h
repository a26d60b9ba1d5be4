// Where the EQ and cut-off boxes find the box a navigation key hands the focus to: the main
// window implements this and the boxes reach it through AfxGetMainWnd(), so a box of the
// crossover filter dialog also goes to the main window's box.
#pragma once

class CWnd;

class NumberBoxTargets {
 public:
  // The main window's boxes of band 0..30 of the EQ rows.
  virtual CWnd* FreqEditOfBand(int band) = 0;
  virtual CWnd* GainEditOfBand(int band) = 0;
  virtual CWnd* QEditOfBand(int band) = 0;
  // The main window's high-pass (CEidtLowCutFreq) or low-pass (CEditHighCutFreq) box.
  virtual CWnd* HighPassEdit() = 0;
  virtual CWnd* LowPassEdit() = 0;

 protected:
  ~NumberBoxTargets() = default;
};

// The main window's targets, or nullptr when the main window has none.
NumberBoxTargets* MainWindowTargets();
// Sends the box WM_FOCUS_NAV (0, 0): it takes the focus and selects its text. Nothing when null.
void HandFocusTo(CWnd* box);
