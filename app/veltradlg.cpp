#include "app/veltradlg.h"
#include "look/palette.h"
#include "presets/alert_box.h"

#include "app/device_text.h"
#include "app/dialoglogo.h"

#include "link/firmware.h"
#include "link/image_sync.h"
#include "link/link_presence.h"
#include "link/link_state.h"
#include "link/queue_command.h"
#include "link/reply_dispatch.h"
#include "link/sync_ticks.h"
#include "link/tcp_link.h"
#include "link/usb_link.h"
#include "model/decode.h"
#include "model/images.h"
#include "model/model.h"
#include "model/values.h"
#include "platform/codepage.h"
#include "platform/icon.h"
#include "platform/menu.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "presets/firmware_upgrade.h"
#include "presets/load_percent.h"
#include "resources/id_index.h"
#include "resources/load_text.h"
#include "resources/resource_ids.h"
#include "routing/dialogchinputvol.h"
#include "ui/program_globals.h"
#include "ui/window_messages.h"

#include <utility>

namespace {

constexpr UINT kPollPeriodMs = 10;
constexpr UINT kCurveSyncPeriodMs = 120;
constexpr UINT kStatusPeriodMs = 300;
// A thread being joined is looked at again after this long, whatever woke the wait.
constexpr DWORD kJoinRoundMs = 100;
// TIMER_STATUS ticks that "Updated" stays up after an upgrade, less one.
constexpr int kUpgradeLabelLastTick = 13;

// The link's fixed texts, in a plain box owned by the main window.
void ShowLinkText(const wchar_t* text) {
  CWnd* main = AfxGetMainWnd();
  MessageBoxW(main != nullptr ? main->GetSafeHwnd() : nullptr, text, L"", MB_OK);
}

// The three messages a worker sends to the main window and waits for.
bool IsSentLinkMessage(UINT message) {
  return message == WM_DEVICE_IDENTIFIED || message == WM_PARAM_IMAGE_READ || message == WM_SYSTEM_BLOCK_READ;
}

}  // namespace

CVeltraDlg::CVeltraDlg(CWnd* parent)
    : CDialogEx(IDD, parent),
      AppIcon(LoadIconResource(static_cast<int>(kAppIconId))),
      DelayBoxSteps({&DelayEditFL, &DelayEditFR, &DelayEditRL, &DelayEditRR, &DelayEditCenter,
                     &DelayEditSubwoofer, &ExtraDelayEdits[0], &ExtraDelayEdits[1], &ExtraDelayEdits[2],
                     &ExtraDelayEdits[3], &ExtraDelayEdits[4], &ExtraDelayEdits[5]}) {
  SetDelayStepAccess(&DelayBoxSteps);
}

CVeltraDlg::~CVeltraDlg() {
  if (&DelaySteps() == &DelayBoxSteps) SetDelayStepAccess(nullptr);
}

// An entry for one control of an id table, and one for each of the six or twelve controls of a
// table (the bridge pairs', the outputs'), whose ids keep no order.
// clang-format off
#define ON_CONTROL_OF(code, ids, i, memberFxn) ON_CONTROL_RANGE(code, (ids)[i], (ids)[i], memberFxn)
#define ON_CONTROL_EACH_OF_6(code, ids, memberFxn) \
  ON_CONTROL_OF(code, ids, 0, memberFxn)           \
  ON_CONTROL_OF(code, ids, 1, memberFxn)           \
  ON_CONTROL_OF(code, ids, 2, memberFxn)           \
  ON_CONTROL_OF(code, ids, 3, memberFxn)           \
  ON_CONTROL_OF(code, ids, 4, memberFxn)           \
  ON_CONTROL_OF(code, ids, 5, memberFxn)
#define ON_CONTROL_EACH_OF_12(code, ids, memberFxn) \
  ON_CONTROL_EACH_OF_6(code, ids, memberFxn)        \
  ON_CONTROL_EACH_OF_6(code, (ids) + 6, memberFxn)
// One range entry for each run of consecutive ids of a table (IdRunsOf); an empty run matches
// no id.
#define ON_CONTROL_RUN(code, ids, i, memberFxn) \
  ON_CONTROL_RANGE(code, IdRunsOf(ids).Runs[i].First, IdRunsOf(ids).Runs[i].Last, memberFxn)
#define ON_CONTROL_RUNS(code, ids, memberFxn) \
  ON_CONTROL_RUN(code, ids, 0, memberFxn)     \
  ON_CONTROL_RUN(code, ids, 1, memberFxn)     \
  ON_CONTROL_RUN(code, ids, 2, memberFxn)     \
  ON_CONTROL_RUN(code, ids, 3, memberFxn)     \
  ON_CONTROL_RUN(code, ids, 4, memberFxn)     \
  ON_CONTROL_RUN(code, ids, 5, memberFxn)     \
  ON_CONTROL_RUN(code, ids, 6, memberFxn)     \
  ON_CONTROL_RUN(code, ids, 7, memberFxn)
// clang-format on

BEGIN_MESSAGE_MAP(CVeltraDlg, CDialogEx)
ON_BN_CLICKED(IDOK, &CVeltraDlg::OnBnClickedOk)
ON_BN_CLICKED(kMinimizeButtonId, &CVeltraDlg::OnBnClickedMinimize)
ON_BN_CLICKED(kCloseButtonId, &CVeltraDlg::OnBnClickedClose)
ON_WM_CLOSE()
ON_WM_NCHITTEST()
ON_WM_QUERYDRAGICON()
ON_WM_TIMER()
ON_WM_DEVICECHANGE()
ON_MESSAGE(WM_PARAM_IMAGE_READ, &CVeltraDlg::UnpackParamImage)
ON_MESSAGE(WM_SYSTEM_BLOCK_READ, &CVeltraDlg::UnpackSystemBlock)
ON_MESSAGE(WM_DEVICE_IDENTIFIED, &CVeltraDlg::OnDeviceIdentified)
ON_MESSAGE(WM_DEVICE_LOST, &CVeltraDlg::OnDeviceLost)
ON_MESSAGE(WM_UPGRADE_MODE, &CVeltraDlg::OnUpgradeMode)
ON_CONTROL_EACH_OF_12(BN_CLICKED, LinkButtonIds, &CVeltraDlg::OnBnClickedLink)
// The runs of routing cell ids.
ON_CONTROL_RUNS(BN_CLICKED, MixButtonIds, &CVeltraDlg::OnBnClickedRouteCell)
ON_BN_CLICKED(kHiLevelMixSwitchId, &CVeltraDlg::OnBnClickedHiLevelMix)
ON_MESSAGE(WM_HILEVEL_MIX_VOLUME, &CVeltraDlg::OnHiLevelMixVolume)
ON_BN_CLICKED(kInputVolButtonId, &CVeltraDlg::OnBnClickedInputVol)
ON_WM_PAINT()
ON_WM_DRAWITEM()
ON_WM_CTLCOLOR()
ON_WM_VSCROLL()
ON_CONTROL_RUNS(EN_SETFOCUS, kFreqEditIds, &CVeltraDlg::OnEnSetfocusEq)
ON_CONTROL_RUNS(EN_SETFOCUS, kBandGainEditIds, &CVeltraDlg::OnEnSetfocusEq)
ON_CONTROL_RUNS(EN_SETFOCUS, kQEditIds, &CVeltraDlg::OnEnSetfocusEq)
ON_CONTROL_RUNS(EN_KILLFOCUS, kFreqEditIds, &CVeltraDlg::OnEnKillfocusFre)
ON_CONTROL_RUNS(EN_KILLFOCUS, kBandGainEditIds, &CVeltraDlg::OnEnKillfocusFreqGain)
ON_CONTROL_RUNS(EN_KILLFOCUS, kQEditIds, &CVeltraDlg::OnEnKillfocusQ)
ON_BN_CLICKED(kEqModeButtonId, &CVeltraDlg::OnBnClickedPeq)
ON_CONTROL_RUNS(EN_KILLFOCUS, GainEditIds, &CVeltraDlg::OnEnKillfocusGain)
ON_MESSAGE(WM_VALUE_STEPPED, &CVeltraDlg::OnValueStepped)
ON_MESSAGE(WM_VALUE_ENTERED, &CVeltraDlg::OnValueEntered)
ON_EN_KILLFOCUS(kMasterEditId, &CVeltraDlg::OnEnKillfocusSystemVol)
ON_BN_CLICKED(kMasterMuteButtonId, &CVeltraDlg::OnBnClickedSystemMute)
ON_CONTROL_EACH_OF_12(BN_CLICKED, MuteButtonIds, &CVeltraDlg::OnBnClickedMute)
ON_CONTROL_EACH_OF_12(BN_CLICKED, PhaseButtonIds, &CVeltraDlg::OnBnClickedPhase)
ON_CONTROL_EACH_OF_12(BN_CLICKED, ChannelSelectIds, &CVeltraDlg::OnBnClickedSelectCh)
ON_CONTROL_EACH_OF_12(BN_DOUBLECLICKED, ChannelSelectIds, &CVeltraDlg::OnBnDoubleclickedSelectCh)
ON_MESSAGE(WM_CHANNEL_NAME_CHANGED, &CVeltraDlg::OnChannelNameChanged)
ON_CONTROL_EACH_OF_12(BN_CLICKED, ChannelHeaderIds, &CVeltraDlg::OnBnClickedCurveCh)
ON_MESSAGE(WM_FOCUS_NAV, &CVeltraDlg::MoveEditFocus)
ON_CONTROL_EACH_OF_12(EN_KILLFOCUS, DelayEditIds, &CVeltraDlg::OnEnKillfocusDelay)
ON_MESSAGE(WM_DELAY_CHANGED, &CVeltraDlg::OnDelayChanged)
ON_BN_CLICKED(DelayUnitIds[0], &CVeltraDlg::ToggleDelayUnit)
ON_CONTROL_OF(BN_CLICKED, DelayUnitIds, 1, &CVeltraDlg::OnBnClickedDelayUnit)
ON_CONTROL_OF(BN_CLICKED, DelayUnitIds, 2, &CVeltraDlg::OnBnClickedDelayUnit)
ON_CONTROL_OF(BN_CLICKED, DelayUnitIds, 3, &CVeltraDlg::OnBnClickedDelayUnit)
ON_CONTROL_OF(BN_CLICKED, DelayUnitIds, 4, &CVeltraDlg::OnBnClickedDelayUnit)
ON_CONTROL_OF(BN_CLICKED, DelayUnitIds, 5, &CVeltraDlg::OnBnClickedDelayUnit)
ON_CONTROL_EACH_OF_6(BN_CLICKED, DelayUnitIds + 6, &CVeltraDlg::OnBnClickedDelayUnit)
ON_CBN_SELCHANGE(kHighPassTypeComboId, &CVeltraDlg::OnSelchangeHighPassType)
ON_CBN_SELCHANGE(kLowPassTypeComboId, &CVeltraDlg::OnSelchangeLowPassType)
ON_CBN_SELCHANGE(kHighPassSlopeComboId, &CVeltraDlg::OnSelchangeHighPassSlope)
ON_CBN_SELCHANGE(kLowPassSlopeComboId, &CVeltraDlg::OnSelchangeLowPassSlope)
ON_EN_KILLFOCUS(kLowCutEditId, &CVeltraDlg::OnEnKillfocusLowCut)
ON_EN_KILLFOCUS(kHighCutEditId, &CVeltraDlg::OnEnKillfocusHighCut)
ON_BN_CLICKED(kFilterSetupButtonId, &CVeltraDlg::OnBnClickedFilterSetup)
ON_MESSAGE(WM_FILTER_OPTION, &CVeltraDlg::OnFilterOption)
ON_CBN_SELCHANGE(kSourceComboId, &CVeltraDlg::OnSelchangeInputSource)
ON_COMMAND(kSelectSourceCommand, &CVeltraDlg::OnSelectInputSource)
ON_BN_CLICKED(kSourceButtonId, &CVeltraDlg::OnBnClickedSource)
ON_BN_CLICKED(kDelayCaleButtonId, &CVeltraDlg::OnBnClickedDelayCale)
ON_MESSAGE(WM_DELAY_CALCULATED, &CVeltraDlg::OnDelayCalculated)
ON_BN_CLICKED(kFileButtonId, &CVeltraDlg::OnBnClickedFile)
ON_MESSAGE(WM_PRESET_ACTION, &CVeltraDlg::OnPresetAction)
ON_BN_CLICKED(kLoadDspButtonId, &CVeltraDlg::OnBnClickedLoadDsp)
ON_BN_CLICKED(kSaveDspButtonId, &CVeltraDlg::OnBnClickedSaveDsp)
ON_BN_CLICKED(kSavePcButtonId, &CVeltraDlg::OnBnClickedSavePc)
ON_BN_CLICKED(kLoadPcButtonId, &CVeltraDlg::OnBnClickedLoadPc)
ON_BN_CLICKED(kUpdataButtonId, &CVeltraDlg::OnBnClickedUpdata)
ON_BN_CLICKED(kExportButtonId, &CVeltraDlg::ExportParamSource)
ON_CONTROL_RANGE(BN_CLICKED, BandButtonIds[0], BandButtonIds[30], &CVeltraDlg::OnBnClickedBypass)
ON_BN_CLICKED(kResetGainButtonId, &CVeltraDlg::OnBnClickedResetGain)
ON_BN_CLICKED(kResetEqButtonId, &CVeltraDlg::OnBnClickedResetEq)
ON_CONTROL_EACH_OF_6(BN_CLICKED, kBridgeButtonIds, &CVeltraDlg::OnBnClickedBridge)
ON_CBN_SELCHANGE(kBridge12ComboId, &CVeltraDlg::ToggleBridge12)
ON_CBN_SELCHANGE(kBridge34ComboId, &CVeltraDlg::ToggleBridge34)
ON_CBN_SELCHANGE(kBridge56ComboId, &CVeltraDlg::ToggleBridge56)
ON_CBN_SELCHANGE(kBridge78ComboId, &CVeltraDlg::ToggleBridge78)
ON_CBN_SELCHANGE(kFourChModeComboId, &CVeltraDlg::OnSelchangeFourChMode)
ON_BN_CLICKED(kSetupButtonId, &CVeltraDlg::OnBnClickedSetup)
ON_MESSAGE(WM_SETUP_ACTION, &CVeltraDlg::OnSetupAction)
ON_WM_SYSCOMMAND()
ON_COMMAND(kAboutMenuCommand, &CVeltraDlg::ShowAboutBox)
ON_BN_CLICKED(kResetAllButtonId, &CVeltraDlg::OnBnClickedResetAll)
END_MESSAGE_MAP()

void CVeltraDlg::DoDataExchange(CDataExchange* dx) {
  CDialogEx::DoDataExchange(dx);
  for (int k = 0; k < 8; ++k) DDX_Control(dx, LevelSliderIds[k], LevelSliders[k]);
  DDX_Control(dx, kMasterSliderId, MasterSlider);
  for (int band = 0; band < kBandCount; ++band) DDX_Control(dx, kBandSliderIds[band], BandSliders[band]);
  DDX_Control(dx, kCurveViewId, CurveView);
  DDX_Control(dx, kSaveModeLabelId, SaveModeLabel);
  DDX_Control(dx, kCurModeLabelId, CurModeLabel);
  DDX_Control(dx, kSourceLabelId, SourceLabel);
  DDX_Control(dx, kBridge12ComboId, Bridge12Combo);
  DDX_Control(dx, kBridge34ComboId, Bridge34Combo);
  DDX_Control(dx, kBridge56ComboId, Bridge56Combo);
  DDX_Control(dx, kFourChModeComboId, FourChModeCombo);
  DDX_Control(dx, kBridge78ComboId, Bridge78Combo);
  DDX_Control(dx, kHighPassTypeComboId, HighPassTypeCombo);
  DDX_Control(dx, kHighPassSlopeComboId, HighPassSlopeCombo);
  DDX_Control(dx, kLowPassTypeComboId, LowPassTypeCombo);
  DDX_Control(dx, kLowPassSlopeComboId, LowPassSlopeCombo);
  DDX_Control(dx, kSourceComboId, SourceCombo);
  for (int i = 2; i < 6; ++i) DDX_Control(dx, GainEditIds[6 + i], ExtraGainEdits[i]);
  for (int i = 2; i < 6; ++i) DDX_Control(dx, DelayEditIds[6 + i], ExtraDelayEdits[i]);
  for (int k = 8; k < 12; ++k) DDX_Control(dx, LevelSliderIds[k], LevelSliders[k]);
}

BOOL CVeltraDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  AddAboutMenuItem();
  SetIcon(AppIcon, TRUE);
  SetIcon(AppIcon, FALSE);
  ReadScreenDpi();
  AlertCaption = LoadText(kAlertCaptionString);
  DialogBrush.CreateSolidBrush(look::kDialogGround);
  EditBrush.CreateSolidBrush(look::kEditGround);
  ShowLogoPicture();
  InitLevelSliders();
  InitGainEdits();
  PlaceCrossoverColumns();
  InitComboBoxes();
  InitMasterVolume();
  InitEqSliders();
  InitFreqEdits();
  InitBandGainEdits();
  InitQEdits();
  InitBandButtons();
  SubclassDelayEdits();
  InitPushButtons();
  InitStaticTexts();
  KeepRowLabelsInsideTheirPanels();
  PlaceSourceCaptionBesideItsCombo();
  SetMixTitleHeight();
  SubclassCutOffEdits();
  ShowCurMode();
  ShowSaveMode();
  ShowAudioSource();
  ResetAllParameters(TRUE);
  // What the user changes from here on before a device is read is told lost at that read.
  TakeModelAsSent();

  LinkConfig.UiLanguage = UiLanguageId;
  LinkConfig.LegacyWindows = LegacyWindows == 1;
  SetLinkAlertHook(&ShowLinkText);
  StartTcpLink(*this, LinkConfig);
  StartUsbLink(*this, LinkConfig);

  SizeUsbPicture();
  ShowUsbPicture();
  SetTimer(TIMER_POLL, kPollPeriodMs, nullptr);
  SetTimer(TIMER_CURVE_SYNC, kCurveSyncPeriodMs, nullptr);
  SetTimer(TIMER_STATUS, kStatusPeriodMs, nullptr);
  SetDlgItemText(kVersionLabelId, kAppVersionText);
  RunStartupDialog();
  StartReadBeforeLayout();
  ApplyDeviceLayout();
  SetDefID(kFrequencyCaptionId);
  if (CWnd* caption = GetDlgItem(kFrequencyCaptionId)) caption->SetFocus();
  return FALSE;
}

void CVeltraDlg::AddAboutMenuItem() {
  CMenu* menu = GetSystemMenu(FALSE);
  const CString about = LoadText(kAboutString);
  if (menu == nullptr || about.IsEmpty()) return;
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, kAboutSystemCommand, about);
}

void CVeltraDlg::SubclassDelayEdits() {
  DelayEditFL.SubclassDlgItem(DelayEditIds[0], this);
  DelayEditFR.SubclassDlgItem(DelayEditIds[1], this);
  DelayEditRL.SubclassDlgItem(DelayEditIds[2], this);
  DelayEditRR.SubclassDlgItem(DelayEditIds[3], this);
  DelayEditCenter.SubclassDlgItem(DelayEditIds[4], this);
  DelayEditSubwoofer.SubclassDlgItem(DelayEditIds[5], this);
  ExtraDelayEdits[0].SubclassDlgItem(DelayEditIds[6], this);
  ExtraDelayEdits[1].SubclassDlgItem(DelayEditIds[7], this);
}

void CVeltraDlg::OnCancel() {}

void CVeltraDlg::OnBnClickedOk() {}

void CVeltraDlg::OnClose() {
  Closing = true;
  // A start-up dialog still open ends with the program.
  if (StartupDialog != nullptr) StartupDialog->EndDialog(IDCANCEL);
  RemoveDragHook();
  StopUsbLink();
  StopTcpLink();
  ProgressPermille = 1000;
  FreeFirmwareBuffers();
  CDialogEx::OnCancel();
}

void CVeltraDlg::OnBnClickedMinimize() {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  GetWindowPlacement(&placement);
  placement.showCmd = SW_SHOWMINIMIZED;
  SetWindowPlacement(&placement);
}

void CVeltraDlg::OnBnClickedClose() {
  SendMessage(WM_CLOSE);
}

LRESULT CVeltraDlg::OnNcHitTest(CPoint screenPoint) {
  const LRESULT hit = CDialogEx::OnNcHitTest(screenPoint);
  return hit == HTCLIENT ? HTCAPTION : hit;
}

HCURSOR CVeltraDlg::OnQueryDragIcon() {
  return AppIcon;
}

void CVeltraDlg::ResetAllParameters(BOOL noFrames) {
  ResetModelParameters();
  for (int& distance : ChannelDistances) distance = 0;
  RepaintChannelButtons(noFrames);
  ShowOutputLevels();
  ShowMasterVolume();
  ShowChannelEq();
  RepaintRouting(kEveryOutputMask, false);
  RefreshCurveView(FALSE);
}

BOOL CVeltraDlg::ResetAllEq() {
  return ResetModelEq() ? TRUE : FALSE;
}

// Level faders and box texts, phase and mute button texts of every output, from the model.
void CVeltraDlg::ShowOutputLevels() {
  const CString zero = LoadText(kPhaseZeroString);
  const CString inverted = LoadText(kPhaseInvertedString);
  for (int k = 0; k < kOutputCount; ++k) {
    if (LevelSliders[k].m_hWnd != nullptr) {
      LevelSliders[k].SetPos(Model.OutputVolumes[k]);
      LevelSliders[k].Invalidate(TRUE);
    }
    CString text;
    FormatOutputVolume(text, k);
    SetDlgItemText(GainEditIds[k], text);
    SetDlgItemText(PhaseButtonIds[k], (Model.PhaseBits & 1 << k) != 0 ? inverted : zero);
    SetDlgItemText(MuteButtonIds[k], (Model.MuteBits & MuteBitOf(k)) != 0 ? kMutedText : kNotMutedText);
  }
}

void CVeltraDlg::ShowMasterVolume() {
  CString text;
  FormatMasterVolume(text);
  SetDlgItemText(kMasterEditId, text);
  MasterSlider.SetPos(Model.MasterVolume);
  MasterSlider.Invalidate(TRUE);
  SetDlgItemText(kMasterMuteButtonId,
                 (Model.MuteBits & 1 << kMasterMuteBit) != 0 ? kMutedText : kNotMutedText);
}

void CVeltraDlg::ShowCurMode() {
  CString text;
  text.Format(LoadText(kCurModeString), Model.CurMode.load() + 1);
  CurModeLabel.SetWindowText(text);
}

void CVeltraDlg::ShowSaveMode() {
  CString text;
  text.Format(LoadText(kSaveModeString), Model.SaveMode.load() + 1);
  SaveModeLabel.SetWindowText(text);
}

void CVeltraDlg::ShowAudioSource() {
  const int source = Model.ShownInputSource;
  UINT name = kInvalidSourceString;
  if (source >= 1 && source <= 6) name = kFirstSourceString + static_cast<UINT>(source - 1);
  if (source == 9) name = kUsbSourceString;
  SourceLabel.SetWindowText(LoadText(kSourcePrefixString) + LoadText(name));
}

void CVeltraDlg::InvalidateControlArea(int id) {
  CWnd* control = GetDlgItem(id);
  if (control == nullptr || !control->IsWindowVisible()) return;
  CRect area;
  control->GetWindowRect(&area);
  ScreenToClient(&area);
  InvalidateRect(&area, TRUE);
}

void CVeltraDlg::ShowAlert(UINT stringId) {
  MessageBoxExW(m_hWnd, LoadText(stringId), AlertCaption, MB_OK, UiLanguageId);
}

void CVeltraDlg::OnTimer(UINT_PTR id) {
  if (!Closing) {
    switch (id) {
      case TIMER_POLL:
        PollTick();
        break;
      case TIMER_CURVE_SYNC:
        CurveSyncTick();
        break;
      case TIMER_DIFF_SYNC:
        RunUploadTick();
        break;
      case TIMER_STATUS:
        StatusTick();
        break;
      case TIMER_READ_WATCHDOG:
        ReadWatchdogTick();
        break;
      case TIMER_UPLOAD_WAIT:
        UploadWaitTick();
        break;
      default:
        break;
    }
  }
  CDialogEx::OnTimer(id);
}

void CVeltraDlg::PollTick() {
  // A read asked for before the window was laid out shows its progress from the first tick on;
  // the ticks in the progress window's loop poll meanwhile.
  if (ReadProgressDue) {
    RunReadProgress();
    return;
  }
  const bool linkUp = LinkUp();
  if (ReadFailed && !ReadProgressOpen) {
    ReadFailed = false;
    SyncState = 0;
  }
  const int before = SyncState;
  // The model before a connection's read replaces it: whatever of it the device never got is
  // told lost once the read is in. Looked at before the read is asked for, while nothing fills
  // the images.
  const bool changesUnsent =
      linkUp && SyncState == 0 && ::DeviceIdentified.load() == 1 && ChangesWaitToBeSent();
  // A lost link is read again when it comes back: nothing is uploaded until then, so no chunk
  // made meanwhile goes out ahead of that read.
  if (!linkUp) KillTimer(TIMER_DIFF_SYNC);
  const PollResult result = RunPollTick(linkUp, SyncState);
  // A report of the lost read still in the receive ring may move the progress back after the
  // link went down; while the link stays down, the read's progress window is kept closing.
  if (!linkUp && ReadProgressOpen) ProgressPermille = 1000;
  if (result == PollResult::kReadStarted) {
    WatchConnectRead(changesUnsent);
    RunReadProgress();
  } else if (before != 0 && SyncState == 0) {
    // A read whose link went down: its watchdog has nothing left to watch, and the part of the
    // device's settings it brought is not taken for changes of the model.
    KillTimer(TIMER_READ_WATCHDOG);
    AbandonImageRead();
  }
}

void CVeltraDlg::StartReadBeforeLayout() {
  if (!LinkUp() || SyncState != 0 || ::DeviceIdentified.load() != 1) return;
  const bool changesUnsent = ChangesWaitToBeSent();
  if (StartConnectRead(SyncState)) WatchConnectRead(changesUnsent);
}

void CVeltraDlg::WatchConnectRead(bool changesUnsent) {
  if (changesUnsent) ChangesLostBeforeRead = true;
  // The read fills the images and their shadows: no upload until its system block is in.
  KillTimer(TIMER_DIFF_SYNC);
  ImageDecoded = false;
  SetTimer(TIMER_READ_WATCHDOG, kReadWatchdogPeriodMs, nullptr);
  ReadProgressDue = true;
}

void CVeltraDlg::RunReadProgress() {
  ReadProgressDue = false;
  CLoadPercent progress;
  ReadProgressOpen = true;
  progress.DoModal();
  ReadProgressOpen = false;
  if (std::exchange(UploadAfterReadProgress, false)) SetTimer(TIMER_DIFF_SYNC, kDiffSyncPeriodMs, nullptr);
}

void CVeltraDlg::ReadWatchdogTick() {
  if (RunReadWatchdogTick() != WatchdogResult::kGaveUp) return;
  KillTimer(TIMER_READ_WATCHDOG);
  // The failure is final: what the device still sends of this read is not taken, and the next
  // poll reads again.
  AbandonImageRead();
  if (std::exchange(PresetOutcomePending, false)) {
    // The device answers no read after a preset recall. The window's settings are sent whole:
    // behind the recall in the device's order, so the device ends holding them all even if it
    // loads the preset late.
    TakeModelAsUnsent();
    SetTimer(TIMER_DIFF_SYNC, kDiffSyncPeriodMs, nullptr);
    ShowAlert(kPresetNotSentString);
    return;
  }
  ShowAlert(kImportFailedString);
  ReadFailed = true;
}

void CVeltraDlg::StatusTick() {
  if (Model.SaveMode.load() != ShownSaveMode) {
    ShownSaveMode = Model.SaveMode.load();
    ShowSaveMode();
  }
  if (Model.CurMode.load() != ShownCurMode) {
    ShownCurMode = Model.CurMode.load();
    ShowCurMode();
  }
  if (Model.InputSource.load() != Model.ShownInputSource) {
    RefreshSourceLabels();
    Model.ShownInputSource = Model.InputSource.load();
    ShowAudioSource();
    ShowInputSourceCombo();
  }
  // The label and the picture follow either link; only the USB device's going brings the
  // start-up dialog back.
  const bool linkUp = LinkUp();
  if (linkUp != ShownLinkUp) {
    ShownLinkUp = linkUp;
    ShowUsbPicture();
    SetDlgItemText(kConnectionLabelId, LoadText(linkUp ? kConnectedString : kDisconnectedString));
    InvalidateControlArea(kConnectionLabelId);
  }
  const int usb = UsbConnected.load();
  if (usb != LastUsbConnected) {
    LastUsbConnected = usb;
    if (usb == 0) PostMessage(WM_DEVICE_LOST);
  }
  ShowUpgradeLabel();
  if (ChangesNotSentToTell && !ReadProgressOpen) {
    ChangesNotSentToTell = false;
    ShowAlert(kChangesNotSentString);
  }
  if (PresetOutcomeToTell != 0 && !ReadProgressOpen) ShowAlert(std::exchange(PresetOutcomeToTell, 0u));
}

void CVeltraDlg::ShowUpgradeLabel() {
  const CString updating = LoadText(kUpdatingString);
  const CString updated = LoadText(kUpdatedString);
  CString shown;
  GetDlgItemText(kUpgradeLabelId, shown);
  if (UpgradeMode.load() == 1) {
    if (shown != updating) SetDlgItemText(kUpgradeLabelId, updating);
  } else if (shown == updating) {
    SetDlgItemText(kUpgradeLabelId, updated);
    UpgradeLabelTicks = 0;
  } else if (shown == updated && ++UpgradeLabelTicks > kUpgradeLabelLastTick) {
    UpgradeLabelTicks = 0;
    SetDlgItemText(kUpgradeLabelId, L"");
  }
}

BOOL CVeltraDlg::OnDeviceChange(UINT eventType, DWORD_PTR data) {
  if (HandleUsbDeviceChange(eventType, static_cast<LPARAM>(data))) KillTimer(TIMER_DIFF_SYNC);
  return TRUE;
}

LRESULT CVeltraDlg::UnpackParamImage(WPARAM, LPARAM) {
  if (Closing) return 0;
  DecodeParamImage();
  ShowOutputLevels();
  ShowMasterVolume();
  ShowChannelEq();
  AcknowledgeParamImage();
  ImageDecoded = true;
  return 0;
}

LRESULT CVeltraDlg::UnpackSystemBlock(WPARAM, LPARAM) {
  // A system block whose image did not come complete is not taken: the model stays as it
  // was and nothing is uploaded over the device's parameters.
  if (Closing || !ImageDecoded) return 0;
  ImageDecoded = false;
  // The read is complete.
  KillTimer(TIMER_READ_WATCHDOG);
  EndUploadWait();
  const SystemBlockChanges changes = DecodeSystemBlock();
  RepaintRouting(changes.RouteRows, changes.HiLevelMixSwitched);
  if (OpenMixingDialog) OpenMixingDialog->ShowModelLevels();
  // A read that completes before its progress window has opened uploads once the window has
  // shown it and closed, as a read under an open window does.
  if (ReadProgressDue)
    UploadAfterReadProgress = true;
  else
    SetTimer(TIMER_DIFF_SYNC, kDiffSyncPeriodMs, nullptr);
  // The status timer tells it once the read's progress window has closed.
  if (std::exchange(ChangesLostBeforeRead, false)) ChangesNotSentToTell = true;
  if (std::exchange(PresetOutcomePending, false))
    PresetOutcomeToTell = ReadFoundTheShadowsBeforeIt() ? kPresetNotLoadedString : kPresetLoadedLateString;
  return 0;
}

LRESULT CVeltraDlg::OnDeviceIdentified(WPARAM, LPARAM) {
  if (Closing) return 0;
  SetDlgItemText(kDeviceIdLabelId, DeviceText(Model.DeviceIdText.Get()));
  // A connection can bring a device of another model than the window is laid out for (over TCP
  // no start-up dialog comes between two devices): the window is laid out for it at once. Before
  // the first pass, and while the start-up dialog is open, the pass after that dialog does it.
  const bool otherModel =
      LabelledModel && StartupDialog == nullptr && Model.ModelCode.load() != *LabelledModel;
  if (RelayoutRequest == 1 || otherModel) {
    RelayoutRequest = 0;
    ApplyDeviceLayout();
  }
  return 0;
}

LRESULT CVeltraDlg::OnDeviceLost(WPARAM, LPARAM) {
  if (Closing) return 0;
  if (RunStartupDialog()) {
    StartReadBeforeLayout();
    ApplyDeviceLayout();
  }
  return 0;
}

LRESULT CVeltraDlg::OnUpgradeMode(WPARAM, LPARAM) {
  if (Closing) return 0;
  // The device took the image: the transfer runs and the upload stays stopped.
  EndUploadWait();
  HandleUpgradeMode(*this);
  return 0;
}

void CVeltraDlg::DeviceIdentified() {
  SendMessage(WM_DEVICE_IDENTIFIED);
}

void CVeltraDlg::ParamImageRead() {
  SendMessage(WM_PARAM_IMAGE_READ);
}

void CVeltraDlg::SystemBlockRead() {
  SendMessage(WM_SYSTEM_BLOCK_READ);
}

void CVeltraDlg::ChannelNameChanged(int output) {
  PostMessage(WM_CHANNEL_NAME_CHANGED, static_cast<WPARAM>(output), static_cast<LPARAM>(output));
}

void CVeltraDlg::UpgradeModeRequested() {
  PostMessage(WM_UPGRADE_MODE);
}

void CVeltraDlg::UpgradeDeviceOpened() {
  PostMessage(WM_UPGRADE_MODE);
}

void CVeltraDlg::SaveConfirmed() {
  MessageBoxExW(m_hWnd, LoadText(kSaveDoneString), AlertCaption, MB_OK, UiLanguageId);
}

// The status timer shows the end of a transfer from UpgradeMode; nothing else to do.
void CVeltraDlg::FirmwareTransferEnded() {}

void CVeltraDlg::CloseRequested() {
  PostMessage(WM_CLOSE);
}

void* CVeltraDlg::NotificationRecipient() {
  return m_hWnd;
}

// Keeps answering what the workers send while one of them ends; the link's three sent
// messages are answered without their handlers, since the window is closing. The thread's
// object must outlive the thread, so the wait has no end of its own: each round only looks
// again.
void CVeltraDlg::WaitForThreadEnd(HANDLE thread) {
  const auto answer = [](const MSG& msg, LRESULT* result) {
    if (!IsSentLinkMessage(msg.message)) return false;
    *result = 0;
    return true;
  };
  while (platform::WaitWhileHandlingSentMessages(1, &thread, kJoinRoundMs, answer) == WAIT_TIMEOUT) {
  }
}
