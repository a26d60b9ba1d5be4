// CDialogDelayCale: the delay calculator. The user enters, per output, the distance from its
// speaker to the listening position in centimetres; "Delay Cale" delays every output so that the
// sound of all speakers arrives together (the farthest gets no delay) and sends each output's
// distance and delay to the main window with WM_DELAY_CALCULATED; "Reset" sets every distance to
// 0 and does the same. Nothing reaches the main window otherwise: typed distances that are not
// worked out are dropped when the dialog closes. Cancel and Esc close it; Enter does nothing.
#pragma once

#include "controls/skin_dialog.h"
#include "edits/editdelaycale.h"
#include "resources/resource_ids.h"

#include <array>

// The delays that align twelve distances (delay steps): each output is delayed by its distance's
// shortfall to the largest of all twelve (the first of equal largest: Farthest).
struct AlignedDelays {
  int Farthest = 0;
  std::array<int, 12> Delays{};
};
AlignedDelays AlignDelays(const std::array<int, 12>& distances);

class CDialogDelayCale : public CSkinDialog {
 public:
  enum { IDD = kDelayCaleDialog };

  explicit CDialogDelayCale(CWnd* parent = nullptr);

  // The distance steps of CH1..CH12 the boxes show when the dialog opens.
  void SetDistances(const int (&distances)[12]);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  HBRUSH CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) override;
  bool ButtonFace(int id, bool pressed, look::Face& face) override;

  // Enter does nothing.
  afx_msg void OnBnClickedOk();
  afx_msg void CalculateDelays();
  afx_msg void ResetDistances();
  afx_msg void OnEnKillfocusDistance(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void SetLabelFonts();
  void SizeCancelButton();
  void ShowDistances();

  CBrush HiddenRowBrush;
  CBrush BlackBrush;
  CEditDelayCale DistanceEdits[12];
  int Distances[12] = {};
};
