// CDialogLogo: the start-up dialog, run modal while the program waits for a device, at start and
// after each loss of the USB device. It shows the logo and a line that says it is searching,
// with three dots that light in turn, and ends by itself with IDOK once a device has identified
// itself (DeviceIdentified). Offline, the user picks a model (only "6CH" is offered) and presses
// Enter or the Enter button: ModelCode takes the model, RelayoutRequest is set so that the first
// device identified later lays the main window out again, the model's routing defaults are set,
// and the dialog ends with IDOK. Cancel and Esc send WM_CLOSE to the application's main window,
// which ends the program, and end the dialog with IDCANCEL.
//
// The dialog takes the pixel size of its DPI class (ScreenDpiX), its buttons the sizes of their
// bitmaps; the logo is loaded once and kept while the picture control shows it.
#pragma once

#include "controls/skin_dialog.h"
#include "look/held_picture.h"
#include "resources/resource_ids.h"

// The dialog's poll of DeviceIdentified.
constexpr UINT_PTR TIMER_WAIT_DEVICE = 1;

class CDialogLogo : public CSkinDialog {
 public:
  enum { IDD = kStartupDialog };

  explicit CDialogLogo(CWnd* parent = nullptr);

  // Which of the three searching dots is lit, 0..2.
  int WaitingPhase() const { return LitDot; }

 protected:
  BOOL OnInitDialog() override;
  // Enter: the selected model.
  void OnOK() override;
  void PaintBackground(CDC& dc, const CRect& client) override;
  bool ButtonFace(int id, bool pressed, look::Face& face) override;

  afx_msg void SelectModel();
  afx_msg void OnBnClickedCancel();
  afx_msg void OnBnClickedModel(UINT id);
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  void SizeToClass();
  void InitOfflineRow();
  void RepaintModelButtons();
  // The logo of the DPI class in picture 1547, at the class's corner; loads it only once.
  void ShowLogo();
  // The searching line under the logo, and the place it takes.
  void PaintWaitingLine(CDC& dc);
  CRect WaitingLineRect() const;

  int Selection = 4;
  look::HeldPicture Logo;
  int LitDot = 0;
  DWORD WaitStart = 0;
};
