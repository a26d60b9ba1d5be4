// CDialogSetup: the setup dialog of the main window, for what belongs to no output: the
// high-level mix level, the UI language of the next start, the switch that mutes the device
// while its high-level inputs carry no signal, and the buttons of the firmware upgrade, the
// factory reset and the About box.
//
// The dialog never talks to the device. Each level change goes to the application's main
// window at once as WM_HILEVEL_MIX_VOLUME (the level, 0); the actions go there as
// WM_SETUP_ACTION (0 firmware upgrade, 1 factory reset, 2 About, 3 no-signal mute), sent, so an
// action has ended when its handler returns. The firmware, About and (after a Yes) factory reset
// buttons close the dialog first; the switch leaves it open and shows the device's state, which
// it follows every 10 ms. A language choice writes or removes the language file and takes effect
// at the next start. Cancel and Esc close the dialog; Enter does nothing.
#pragma once

#include "controls/mycombobox.h"
#include "controls/skin_dialog.h"
#include "edits/editvol.h"
#include "resources/resource_ids.h"

class CDialogSetup : public CSkinDialog {
 public:
  enum { IDD = kSetupDialog };

  // level: the high-level mix attenuation 0..60 (60 = OFF), taken as it is.
  explicit CDialogSetup(int level, CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  bool ButtonFace(int id, bool pressed, look::Face& face) override;
  HBRUSH CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) override;

  afx_msg void OnBnClickedFirmware();
  afx_msg void OnBnClickedFactoryReset();
  afx_msg void OnBnClickedAbout();
  // wParam: VK_UP or VK_DOWN.
  afx_msg LRESULT OnValueStepped(WPARAM key, LPARAM lParam);
  afx_msg LRESULT OnValueEntered(WPARAM wParam, LPARAM lParam);
  // Enter does nothing.
  afx_msg void OnBnClickedOk();
  afx_msg void OnSelchangeLanguage();
  afx_msg void OnBnClickedMuteNoSignal();
  afx_msg void OnTimer(UINT_PTR id);

  DECLARE_MESSAGE_MAP()

 private:
  // The level's text into the level box: "0dB", "-1dB" .. "-60dB", empty above 60.
  void ShowLevel();
  // Set-up steps, in the order OnInitDialog runs them.
  void InitLevelEdit();
  void SizeButtons();
  void InitLanguageCombo();
  void InitLabels();

  void SendLevel() const;
  // Closes the dialog, then has the main window run the action.
  void CloseAndRun(int action);
  static void SendAction(int action);
  int ShowBox(UINT stringId, UINT type);

  CEditVol LevelEdit;
  CMyComboBox LanguageCombo;
  unsigned Level;
  // The dialog's copy of NoSignalMute, shown by the switch.
  BYTE SwitchState = 0;
};
