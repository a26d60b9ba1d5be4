// The main window: a modal dialog on template 102 without a title bar. It starts the device
// link and its timers, keeps the parameter model, the device and the controls in step, stays
// open on Enter and Esc, and on WM_CLOSE stops the link before it ends the program.
#pragma once

#include "app/app_version.h"
#include "app/eq_mode.h"
#include "channels/crossover_choice.h"
#include "controls/curve_view.h"
#include "controls/mycombobox.h"
#include "controls/newsliderctrl.h"
#include "edits/delay_edit_steps.h"
#include "edits/editdelay.h"
#include "edits/editgain.h"
#include "edits/edithighcutfreq.h"
#include "edits/editsystemvol.h"
#include "edits/eidtlowcutfreq.h"
#include "edits/eq_band_boxes.h"
#include "edits/number_box_targets.h"
#include "edits/output_delay_boxes.h"
#include "edits/output_level_boxes.h"
#include "link/link_host.h"
#include "look/held_picture.h"
#include "model/device_model.h"
#include "platform/bitmap.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/static_ctrl.h"
#include "resources/resource_ids.h"
#include "ui/window_messages.h"

#include <atomic>
#include <optional>
#include <tuple>

// A row of the output columns (app/column_places.h).
enum class OutputRow;
class CDialogLogo;
class CDialogChInputVol;

constexpr UINT kDiffSyncPeriodMs = 100;
constexpr UINT kReadWatchdogPeriodMs = 100;

// The mute marking of an output (0..11) by its level: its button's text "非静音" and level 60
// mark it muted, "静音" and another level unmark it.
void UpdateMuteText(CWnd* muteButton, int output);
// The input-source combo's item of a source (1, 2, 3, 5, 9 are items 0..4), or -1.
int SourceComboItem(int source);

class CVeltraDlg : public CDialogEx, public LinkHost, public NumberBoxTargets {
 public:
  enum { IDD = kMainWindowDialog };

  explicit CVeltraDlg(CWnd* parent = nullptr);
  ~CVeltraDlg() override;

  // Where the link looks for the device; set before the window runs. The defaults are the
  // device's own address and ids.
  void UseLinkSettings(const LinkSettings& settings) { LinkConfig = settings; }

  // Every parameter back to its default, and the controls refreshed; noFrames leaves the
  // channel frames undrawn.
  void ResetAllParameters(BOOL noFrames);
  // Every output's EQ back to its defaults; TRUE when the selected output changed.
  BOOL ResetAllEq();

  // The main window's side of the device link (called on worker threads).
  void DeviceIdentified() override;
  void ParamImageRead() override;
  void SystemBlockRead() override;
  void ChannelNameChanged(int output) override;
  void UpgradeModeRequested() override;
  void SaveConfirmed() override;
  void FirmwareTransferEnded() override;
  void UpgradeDeviceOpened() override;
  void CloseRequested() override;
  void* NotificationRecipient() override;
  void WaitForThreadEnd(HANDLE thread) override;

  // The boxes the EQ and cut-off boxes hand the focus to (edits).
  CWnd* FreqEditOfBand(int band) override;
  CWnd* GainEditOfBand(int band) override;
  CWnd* QEditOfBand(int band) override;
  CWnd* HighPassEdit() override { return &LowCutEdit; }
  CWnd* LowPassEdit() override { return &HighCutEdit; }

  // --- The response curve view (controls/veltradlg_controls.cpp) ---
  // Hands the view every output's curve data, its plot rectangle, the selected output and
  // the edit mode, and writes the selected output's view copies; repaints when redraw is 1.
  void RefreshCurveView(BOOL redraw);
  // Removes the view's drag hook when one is left installed.
  void RemoveDragHook();
  CSpectrum CurveView;
  EqMode PeqMode = EqMode::kParametric;

  // --- Refresh of controls from the model (app/veltradlg_refresh.cpp) ---
  // Every band and crossover control of the selected output.
  void ShowChannelEq();
  // Frequency and Q boxes enabled only in parametric EQ.
  void EnableEqEdits();
  // The output's level text into the box editId.
  void ShowChannelLevelText(int output, int editId);
  // The input-source combo's item for InputSource, or none; repaints the high-level mix switch.
  void ShowInputSourceCombo();
  void RepaintChannelButtons(BOOL noFrames);
  void RepaintLinkButtons();
  void RepaintBridgeButtons();
  // The rename dialog of output 0..11; on OK its name is stored, sent and shown.
  void RenameChannel(int output);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // Esc never closes the main window.
  void OnCancel() override;
  // Enter never closes the main window.
  afx_msg void OnBnClickedOk();
  afx_msg void OnClose();
  afx_msg void OnBnClickedMinimize();
  afx_msg void OnBnClickedClose();
  afx_msg LRESULT OnNcHitTest(CPoint screenPoint);
  // The icon a minimised window shows when it has no big icon of its own.
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg BOOL OnDeviceChange(UINT eventType, DWORD_PTR data);
  afx_msg LRESULT UnpackParamImage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT UnpackSystemBlock(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeviceIdentified(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeviceLost(WPARAM wParam, LPARAM lParam);
  // The start-up dialog, run modal until a device has identified itself or the user goes on
  // offline or ends the program. False when one is open already: a device lost meanwhile waits in
  // that one.
  virtual bool RunStartupDialog();
  afx_msg LRESULT OnUpgradeMode(WPARAM wParam, LPARAM lParam);
  // A link button: the output of the button's id.
  afx_msg void OnBnClickedLink(UINT id);

  // --- Routing matrix and high-level mix switch (routing/veltradlg_routing.cpp) ---
  // A routing cell: the cell of the button's id.
  afx_msg void OnBnClickedRouteCell(UINT id);
  afx_msg void OnBnClickedHiLevelMix();
  // wParam: the high-level mix volume 0..60.
  afx_msg LRESULT OnHiLevelMixVolume(WPARAM wParam, LPARAM lParam);
  // Flips input's routing to output, and to its partner when the pair is bridged.
  void ToggleRouteCell(int output, int input);
  // Repaints the 16 cells of every output whose bit is set in changedRows, and the switch.
  void RepaintRouting(int changedRows, bool hiLevelMixSwitched);

  // --- Input mixing dialog (routing/veltradlg_mixing.cpp) ---
  // Button 1409: runs the input mixing dialog; the window shows no mixing level, so nothing is
  // refreshed after it. A read of the device while it is open shows the levels read in its cells.
  afx_msg void OnBnClickedInputVol();

  // --- Layout by device model (app/veltradlg_layout.cpp) ---
  // The background, window size, output columns, matrix, frames and visibility of ModelCode, and
  // the curve view handed the model again.
  void ApplyDeviceLayout();
  // The frames around the used output columns, the selected output's lighter.
  void DrawChannelFrames();
  CBitmap BackgroundBitmap;
  BITMAP BackgroundInfo = {};
  // The ModelCode of the last layout pass; none before the first.
  std::optional<DeviceModel> LabelledModel;

  // --- Skin drawing (app/veltradlg_skin.cpp) ---
  afx_msg void OnPaint();
  afx_msg void OnDrawItem(int idCtl, LPDRAWITEMSTRUCT item);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

  // --- EQ band editing (channels/veltradlg_eq.cpp) ---
  afx_msg void OnEnSetfocusEq(UINT id);
  afx_msg void OnEnKillfocusFre(UINT id);
  afx_msg void OnEnKillfocusQ(UINT id);
  afx_msg void OnEnKillfocusFreqGain(UINT id);
  afx_msg void OnBnClickedPeq();
  // The band's gain from its slider's position, passed on, shown and focused in its gain box.
  void OnBandSlider(int band, CNewSliderCtrl& slider, int gainEditId);

  // --- Band bypass and EQ resets (channels/veltradlg_bypass.cpp) ---
  // A band's bypass button: the band of the selected output and its coupled outputs flattened
  // or restored, then its gain box and slider.
  afx_msg void OnBnClickedBypass(UINT id);
  // Every gain of every output flat, or every stored gain back.
  afx_msg void OnBnClickedResetGain();
  // Asks, then every band of every output back to its defaults.
  afx_msg void OnBnClickedResetEq();
  void ToggleBandBypass(int band);

  // --- Bridge pairs and four-output mode (channels/veltradlg_bridges.cpp) ---
  afx_msg void OnBnClickedBridge(UINT id);
  // Flip a pair; turned on, its second output takes the first output's settings.
  afx_msg void ToggleBridge12();
  afx_msg void ToggleBridge34();
  afx_msg void ToggleBridge56();
  afx_msg void ToggleBridge78();
  void ToggleBridge910();
  void ToggleBridge1112();
  afx_msg void OnSelchangeFourChMode();

  // --- Output level and master volume (channels/veltradlg_levels.cpp) ---
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnEnKillfocusGain(UINT id);
  afx_msg LRESULT OnValueStepped(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnValueEntered(WPARAM wParam, LPARAM lParam);
  afx_msg void OnEnKillfocusSystemVol();
  afx_msg void OnBnClickedSystemMute();

  // --- Output editing: mute and phase (channels/veltradlg_mute_phase.cpp) ---
  afx_msg void OnBnClickedMute(UINT id);
  afx_msg void OnBnClickedPhase(UINT id);
  // The other members of output's link group follow a mute (TRUE) or unmute; FALSE when the
  // output is in no group.
  BOOL MuteLinkGroup(int output, BOOL mute);
  // --- Output selection, curve overlay and focus moves (channels/veltradlg_selection.cpp) ---
  afx_msg void OnBnClickedSelectCh(UINT id);
  afx_msg void OnBnDoubleclickedSelectCh(UINT id);
  // wParam: the output whose name changed; another value repaints nothing.
  afx_msg LRESULT OnChannelNameChanged(WPARAM wParam, LPARAM lParam);
  afx_msg void OnBnClickedCurveCh(UINT id);
  // wParam: VK_LEFT or VK_RIGHT, from a delay or level box that has the focus.
  afx_msg LRESULT MoveEditFocus(WPARAM wParam, LPARAM lParam);
  // --- Output editing: delays (channels/veltradlg_delays.cpp) ---
  afx_msg void OnEnKillfocusDelay(UINT id);
  afx_msg LRESULT OnDelayChanged(WPARAM wParam, LPARAM lParam);
  afx_msg void OnBnClickedDelayUnit(UINT id);
  // Milliseconds to centimetres or back: every box's text, never a step.
  void ToggleDelayUnit();
  // --- Output editing: crossover filters (channels/veltradlg_crossover.cpp) ---
  afx_msg void OnSelchangeHighPassType();
  afx_msg void OnSelchangeLowPassType();
  afx_msg void OnSelchangeHighPassSlope();
  afx_msg void OnSelchangeLowPassSlope();
  afx_msg void OnEnKillfocusLowCut();
  afx_msg void OnEnKillfocusHighCut();
  afx_msg void OnBnClickedFilterSetup();
  afx_msg LRESULT OnFilterOption(WPARAM wParam, LPARAM lParam);
  // --- Input source (presets/veltradlg_input_source.cpp) ---
  // The source combo box's item to InputSource and the device.
  afx_msg void OnSelchangeInputSource();
  // The source dialog; on OK its source to InputSource and the device.
  afx_msg void OnSelectInputSource();
  afx_msg void OnBnClickedSource();
  // --- Output editing: the delay calculator (channels/veltradlg_delay_cale.cpp) ---
  afx_msg void OnBnClickedDelayCale();
  // wParam: the output 0..11; lParam: its distance step (high 16 bits) and delay step (low 16).
  afx_msg LRESULT OnDelayCalculated(WPARAM wParam, LPARAM lParam);
  // Presets, files and firmware.
  afx_msg void OnBnClickedFile();
  afx_msg LRESULT OnPresetAction(WPARAM action, LPARAM lParam);
  afx_msg void OnBnClickedLoadDsp();
  afx_msg void OnBnClickedSaveDsp();
  afx_msg void OnBnClickedSavePc();
  afx_msg void OnBnClickedLoadPc();
  afx_msg void OnBnClickedUpdata();
  // 1 to go on with a save, 0 to stop.
  int CheckSaveCondition();
  void LoadDeviceMode();
  void OnSaveToDsp();
  void SavePresetFile();
  void LoadPresetFile();
  void ExportParamSource();
  void ImportFirmwareFile();
  // The setup dialog and the device-wide actions (presets/veltradlg_device_actions.cpp).
  afx_msg void OnBnClickedSetup();
  // wParam: 0 firmware upgrade, 1 factory reset, 2 About box, 3 no-signal mute; others nothing.
  afx_msg LRESULT OnSetupAction(WPARAM action, LPARAM lParam);
  // The About item of the system menu opens the About box.
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  // Every parameter back to its default, after a Yes.
  afx_msg void OnBnClickedResetAll();
  // Runs the About box modal above the window (app/veltradlg_startup.cpp).
  void ShowAboutBox();

  DECLARE_MESSAGE_MAP()

  // SyncState: 0 no read started in this connection, 8 the connect-time read was started.
  int SyncState = 0;

 private:
  // The timers' ticks.
  void PollTick();
  // A device that has just ended the start-up dialog is asked for its parameters at once: the
  // layout for its model that follows takes long at the larger DPI classes, and the read need not
  // wait for it. The read's progress window opens with the next poll tick.
  void StartReadBeforeLayout();
  // A connect-time read just asked for: its watchdog runs, no upload meanwhile, and its progress
  // window is due (ReadProgressDue). changesUnsent: the model held changes the device never got.
  void WatchConnectRead(bool changesUnsent);
  void RunReadProgress();
  void ReadWatchdogTick();
  void StatusTick();
  void ShowUpgradeLabel();

  // What the upload waits for after an action stopped it: a preset's system block, or the
  // device's upgrade mode. Without an answer in time the user is told and the upload runs again.
  enum class UploadWait { kNone, kPreset, kUpgrade };
  void WaitForDeviceAfterUploadStop(UploadWait wait);
  void EndUploadWait();
  void UploadWaitTick();

  // Labels and boxes that follow the model.
  void ShowCurMode();
  void ShowSaveMode();
  void ShowAudioSource();
  // On a change of the input source, before ShownInputSource follows it: the matrix labels of the
  // old and the new source painted again, the Bluetooth inputs' names of that source (3 or 9).
  void RefreshSourceLabels();
  void ShowBtOrUsbLabels(int row, int source);
  // Every output's fader, level box, phase and mute button: each path that sets levels (a read,
  // a preset file, a reset) shows them through it.
  void ShowOutputLevels();
  void ShowMasterVolume();
  void InvalidateControlArea(int id);
  // A box owned by the main window: the text of the string, caption AlertCaption, OK.
  void ShowAlert(UINT stringId);

  void SubclassDelayEdits();
  // A separator and "About" (command 0x0010) at the end of the system menu.
  void AddAboutMenuItem();

  // Set-up of the fixed controls for the screen's DPI class, once in OnInitDialog.
  void ReadScreenDpi();
  void InitLevelSliders();
  void InitGainEdits();
  void InitComboBoxes();
  void InitMasterVolume();
  void InitEqSliders();
  void InitFreqEdits();
  void InitBandGainEdits();
  void InitQEdits();
  void InitBandButtons();
  void InitPushButtons();
  void InitStaticTexts();
  void SetMixTitleHeight();
  void SizeUsbPicture();
  void SubclassCutOffEdits();
  // The link button of the output whose single bit is mask; the group owner's settings to the
  // other members of group j.
  void ToggleLinkMember(int mask);
  void CopyToLinkGroup(int j);

  // --- Layout by device model (app/veltradlg_layout.cpp) ---
  void ApplyModelBackground();
  void ApplyModelLayout();
  void LayoutChannelSelect();
  void LayoutGainEdits();
  void LayoutMuteButtons();
  void LayoutPhaseButtons();
  void LayoutDelayEdits();
  void LayoutMixButtons();
  void LayoutMixLabels();
  void LayoutLevelSliders();
  void LayoutLinkButtons();
  void LayoutChannelHeaders();
  // The matrix labels' texts for ModelCode and InputSource.
  void SetInputLabels();
  // Output i leaves the layout: out of the curve overlay, its own controls hidden.
  void HideOutputControls(int output);
  void ShowOutput(int output, int showCommand);
  void ShowCell(int output, int input, int showCommand);
  void ShowCellLabel(int output, int input, int showCommand);

  // The curve sync tick and its steps.
  void CurveSyncTick();
  bool HandEqToView(int c);
  void HandCrossoverToView(int c);
  // Output c's cut-offs, slopes and types and every output's crossovers to the view, and the
  // cut-offs into the view copies.
  void HandCutOffsToView(int c, BOOL redraw);
  // True when the view's copy changed.
  bool HandAllCrossoversToView();
  bool HandAllOutputsToView(int c);
  bool ReadViewBack(int c);
  void RepaintChangedBandButtons();
  // The picture each band button was last drawn with (OnDrawItem).
  int BandButtonPictures[31] = {};

  // A control of the template at a place in client pixels, or to a size where it stands.
  void PlaceControl(int id, const CRect& place);
  // The controls of one row of the output columns (ids: one per output), each in its column.
  void PlaceOutputRow(const int* ids, OutputRow row);
  void SizeControl(int id, SIZE size);
  void KeepUsbPictureClearOfMasterFader();
  void KeepRowLabelsInsideTheirPanels();
  void PlaceSourceCaptionBesideItsCombo();
  void PlaceCrossoverColumns();
  void SetControlFont(int id, CFont& font);

  // --- Skin drawing (app/veltradlg_skin.cpp) ---
  void ShowLogoPicture();
  void ShowUsbPicture();
  look::HeldPicture UsbPictureShown;
  look::HeldPicture LogoPictureShown;

  // --- Output level and master volume (channels/veltradlg_levels.cpp) ---
  void OnLevelSlider(int output);
  void OnMasterSlider();
  void ShowOutputLevel(int output);
  // Bit 6 of MuteBits and the master mute button's text by MasterVolume.
  void MarkMasterByLevel();

  // --- Output editing (channels/) ---
  // Pair p (0..5) flipped, and what its second output took shown.
  void ToggleBridge(int pair);
  // Output's mute button text by its bit.
  void ShowMuteMarking(int output);
  // The delay box of output 0..11.
  CEditDelay& DelayEdit(int output);
  // The bridged partner of output takes its delay step when the two differ.
  void MirrorDelayToPartner(int output);
  // The main window's combo box of a kind; a choice in it to the model and the curve view.
  CMyComboBox& CrossoverCombo(CrossoverChoice kind);
  void ApplyCrossoverCombo(CrossoverChoice kind);

  CEditDelayFL DelayEditFL;
  CEditDelayFR DelayEditFR;
  CEditDelayRL DelayEditRL;
  CEditDelayRR DelayEditRR;
  CEditDelayCenter DelayEditCenter;
  CEditDelaySubwoofer DelayEditSubwoofer;
  CEditDelay ExtraDelayEdits[6];
  CNewSliderCtrl LevelSliders[12];
  CEditGainFL GainEditFL;
  CEditGainFR GainEditFR;
  CEditGainRL GainEditRL;
  CEditGainRR GainEditRR;
  CEditGainCenter GainEditCenter;
  CEditGainSubwoofer GainEditSubwoofer;
  CEditGain ExtraGainEdits[6];
  CNewSliderCtrl MasterSlider;
  CEditSystemVol MasterEdit;
  // Index = band.
  CNewSliderCtrl BandSliders[31];
  // One box class per band, in band order.
  std::tuple<CEditFre1, CEditFre2, CEditFre3, CEditFre4, CEditFre5, CEditFre6, CEditFre7, CEditFre8,
             CEditFre9, CEditFre10, CEditFre11, CEditFre12, CEditFre13, CEditFre14, CEditFre15, CEditFre16,
             CEditFre17, CEditFre18, CEditFre19, CEditFre20, CEditFre21, CEditFre22, CEditFre23, CEditFre24,
             CEditFre25, CEditFre26, CEditFre27, CEditFre28, CEditFre29, CEditFre30, CEditFre31>
      FreqEdits;
  std::tuple<CEditFreqGain1, CEditFreqGain2, CEditFreqGain3, CEditFreqGain4, CEditFreqGain5, CEditFreqGain6,
             CEditFreqGain7, CEditFreqGain8, CEditFreqGain9, CEditFreqGain10, CEditFreqGain11,
             CEditFreqGain12, CEditFreqGain13, CEditFreqGain14, CEditFreqGain15, CEditFreqGain16,
             CEditFreqGain17, CEditFreqGain18, CEditFreqGain19, CEditFreqGain20, CEditFreqGain21,
             CEditFreqGain22, CEditFreqGain23, CEditFreqGain24, CEditFreqGain25, CEditFreqGain26,
             CEditFreqGain27, CEditFreqGain28, CEditFreqGain29, CEditFreqGain30, CEditFreqGain31>
      BandGainEdits;
  std::tuple<CEditQ1, CEditQ2, CEditQ3, CEditQ4, CEditQ5, CEditQ6, CEditQ7, CEditQ8, CEditQ9, CEditQ10,
             CEditQ11, CEditQ12, CEditQ13, CEditQ14, CEditQ15, CEditQ16, CEditQ17, CEditQ18, CEditQ19,
             CEditQ20, CEditQ21, CEditQ22, CEditQ23, CEditQ24, CEditQ25, CEditQ26, CEditQ27, CEditQ28,
             CEditQ29, CEditQ30, CEditQ31>
      QEdits;
  CEidtLowCutFreq LowCutEdit;
  CEditHighCutFreq HighCutEdit;
  CFont EqEditFont;
  // The frequency row's: smaller than EqEditFont where the boxes cannot hold five digits in it.
  CFont EqFreqFont;
  // The delay boxes': their template font, smaller where the boxes cannot hold "424.286" in it.
  CFont DelayEditFont;
  // Icon 128, loaded with the window object; the window's big and small icon.
  HICON AppIcon = nullptr;
  CBrush DialogBrush;
  CBrush EditBrush;
  CStatic SaveModeLabel;
  CStatic CurModeLabel;
  CStatic SourceLabel;
  CMyComboBox Bridge12Combo;
  CMyComboBox Bridge34Combo;
  CMyComboBox Bridge56Combo;
  CMyComboBox FourChModeCombo;
  CMyComboBox Bridge78Combo;
  CMyComboBox HighPassTypeCombo;
  CMyComboBox HighPassSlopeCombo;
  CMyComboBox LowPassTypeCombo;
  CMyComboBox LowPassSlopeCombo;
  CMyComboBox SourceCombo;
  CFont LabelFont;
  CFont MatrixFont;
  CFont FilterFont;
  int ChannelDistances[12] = {};
  // The start-up dialog while it is open.
  CDialogLogo* StartupDialog = nullptr;
  // The input mixing dialog while it is open.
  CDialogChInputVol* OpenMixingDialog = nullptr;

  // The delay boxes as the link's home of the delay steps, installed while the window lives.
  DelayEditSteps DelayBoxSteps;
  LinkSettings LinkConfig;
  // Set when closing begins: from then on the link's sent messages are answered unhandled.
  std::atomic<bool> Closing{false};
  // The parameter image of the running read was decoded: its system block may follow.
  bool ImageDecoded = false;
  // The progress window of the connect-time read is open.
  bool ReadProgressOpen = false;
  // A connect-time read was asked for and its progress window has not opened yet.
  bool ReadProgressDue = false;
  // That read completed before its progress window opened: the upload starts when it closes.
  bool UploadAfterReadProgress = false;
  // The read was given up: the next poll after its progress window has closed reads again.
  bool ReadFailed = false;
  int ShownSaveMode = 0;
  int ShownCurMode = 0;
  int LastUsbConnected = 0;
  // Whether the connection label and picture show a link up.
  bool ShownLinkUp = false;
  // The model held changes the device never got when a connection's read began; once that read
  // is in, the user is told (ChangesNotSentToTell) that the window now shows the device's settings.
  bool ChangesLostBeforeRead = false;
  bool ChangesNotSentToTell = false;
  int UpgradeLabelTicks = 0;
  UploadWait UploadWaitFor = UploadWait::kNone;
  // A recalled preset did not come in time: nothing is uploaded until the device has been read
  // again, and the read that completes tells whether the device took the preset or kept its
  // settings (PresetOutcomeToTell, the string shown once the read's progress window is closed).
  bool PresetOutcomePending = false;
  UINT PresetOutcomeToTell = 0;
};
