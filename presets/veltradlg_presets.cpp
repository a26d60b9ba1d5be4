// The main window's preset actions: the file dialog and its four actions (device presets and
// the preset text file), the C source export, the firmware image import, and the wait for the
// device after an action that stopped the upload.
#include "app/veltradlg.h"
#include "link/link_presence.h"
#include "link/reply_dispatch.h"
#include "link/sync_ticks.h"
#include "model/model.h"
#include "platform/msgbox.h"
#include "presets/device_guard.h"
#include "presets/device_presets.h"
#include "presets/dialogfile.h"
#include "presets/firmware_import.h"
#include "presets/param_source_export.h"
#include "presets/preset_file_actions.h"
#include "presets/savemodetodsp.h"
#include "resources/resource_ids.h"
#include "ui/program_globals.h"
#include "ui/window_messages.h"

namespace {

// As long as the read watchdog waits for a read before it gives it up (41 ticks of 100 ms).
constexpr UINT kUploadWaitMs = 4100;

}  // namespace

void CVeltraDlg::OnBnClickedFile() {
  CDialogFile dlgFile;
  dlgFile.DoModal();
}

LRESULT CVeltraDlg::OnPresetAction(WPARAM action, LPARAM) {
  switch (action) {
    case 0:
      LoadDeviceMode();
      break;
    case 1:
      OnSaveToDsp();
      break;
    case 2:
      LoadPresetFile();
      break;
    case 3:
      SavePresetFile();
      break;
    default:
      break;
  }
  return 0;
}

int CVeltraDlg::CheckSaveCondition() {
  return ::CheckSaveCondition(*this);
}

void CVeltraDlg::LoadDeviceMode() {
  if (RefusedWithoutDevice(*this) || !::LoadDeviceMode(*this)) return;
  // The preset's image and system block replace the model; the upload waits for them.
  ImageDecoded = false;
  PresetOutcomePending = false;
  WaitForDeviceAfterUploadStop(UploadWait::kPreset);
}

void CVeltraDlg::OnSaveToDsp() {
  if (RefusedWithoutDevice(*this) || CheckSaveCondition() != 1) return;
  ::SaveToDsp(*this);
}

void CVeltraDlg::OnBnClickedLoadDsp() {
  LoadDeviceMode();
}

void CVeltraDlg::OnBnClickedSaveDsp() {
  OnSaveToDsp();
}

void CVeltraDlg::SavePresetFile() {
  if (CheckSaveCondition() != 1) return;
  ::SavePresetFile(*this);
}

void CVeltraDlg::LoadPresetFile() {
  const std::optional<SystemBlockChanges> changes = ::LoadPresetFile(*this);
  if (!changes) return;
  ShowOutputLevels();
  ShowMasterVolume();
  ShowChannelEq();
  RepaintRouting(changes->RouteRows, changes->HiLevelMixSwitched);
  for (CMyComboBox* combo :
       {&Bridge12Combo, &Bridge34Combo, &FourChModeCombo, &Bridge56Combo, &Bridge78Combo})
    if (combo->GetSafeHwnd()) combo->SetCurSel(0);
  RepaintChannelButtons(FALSE);
  RepaintBridgeButtons();
  RepaintLinkButtons();
}

void CVeltraDlg::OnBnClickedSavePc() {
  SavePresetFile();
}

void CVeltraDlg::OnBnClickedLoadPc() {
  LoadPresetFile();
}

void CVeltraDlg::ExportParamSource() {
  if (CheckSaveCondition() != 1) return;
  ::ExportParamSource(*this, [] {
    std::optional<PresetNameChoice> choice;
    CSaveModeToDsp saveModeToDsp(Model.CurMode.load(), CurrentModeNames());
    if (saveModeToDsp.DoModal() != IDOK) return choice;
    choice.emplace();
    choice->Slot = saveModeToDsp.GetSlot();
    saveModeToDsp.GetNewName(choice->Name);
    return choice;
  });
}

void CVeltraDlg::ImportFirmwareFile() {
  // The upgrade the user asks for needs a device to ask; one the device asks for itself (found in
  // its upgrade mode) runs without, from WM_UPGRADE_MODE. An accepted image stopped the upload
  // and asked the device into its upgrade mode.
  if (RefusedWithoutDevice(*this)) return;
  if (::ImportFirmwareFile(*this)) WaitForDeviceAfterUploadStop(UploadWait::kUpgrade);
}

void CVeltraDlg::OnBnClickedUpdata() {
  ImportFirmwareFile();
}

void CVeltraDlg::WaitForDeviceAfterUploadStop(UploadWait wait) {
  UploadWaitFor = wait;
  SetTimer(TIMER_UPLOAD_WAIT, kUploadWaitMs, nullptr);
}

void CVeltraDlg::EndUploadWait() {
  if (UploadWaitFor == UploadWait::kNone) return;
  UploadWaitFor = UploadWait::kNone;
  KillTimer(TIMER_UPLOAD_WAIT);
}

void CVeltraDlg::UploadWaitTick() {
  const UploadWait wait = UploadWaitFor;
  EndUploadWait();
  if (wait == UploadWait::kNone) return;
  if (wait == UploadWait::kPreset) {
    // A device busy with its flash may still load the preset and send it, after carrying out
    // whatever came before. Sending the settings chunk by chunk now could leave it holding part
    // of each, so nothing is sent: the device is read again, and the read that completes shows
    // and tells what it holds. Without a link the next connection's read does that.
    PresetOutcomePending = true;
    if (LinkUp() && SyncState != 0 && ::DeviceIdentified.load() == 1) {
      RequestReadAgain();
      SetTimer(TIMER_READ_WATCHDOG, kReadWatchdogPeriodMs, nullptr);
    }
    return;
  }
  // Edits never stop reaching the device in silence: the user is told, and the upload runs.
  SetTimer(TIMER_DIFF_SYNC, kDiffSyncPeriodMs, nullptr);
  ShowAlert(kUpgradeNotStartedString);
}
