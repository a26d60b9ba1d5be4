#include "presets/firmware_upgrade.h"
#include "resources/resource_ids.h"

#include "link/firmware.h"
#include "link/link_presence.h"
#include "link/link_state.h"
#include "presets/firmware_alert.h"
#include "presets/firmware_import.h"
#include "presets/load_percent.h"
#include "ui/program_globals.h"

namespace {

constexpr UINT kWatchMs = 100;

enum class TransferOutcome { kRunning, kDeviceSilent, kLinkLost };

// How the transfer under the progress window went; UI thread.
TransferOutcome Outcome = TransferOutcome::kRunning;

// Ends a transfer that cannot go on. The image goes first, so a block request the dispatcher
// still answers finds none and cannot move the progress back below 1000.
void AbandonTransfer() {
  FreeFirmwareBuffers();
  LastBlockSent = 0;
  UpgradeMode = 0;
  ProgressPermille = 1000;
}

void WatchTransfer(HWND, UINT, UINT_PTR, DWORD) {
  if (Outcome != TransferOutcome::kRunning) {
    // The transfer was given up; keep the progress window closing.
    ProgressPermille = 1000;
    return;
  }
  if (UpgradeMode.load() != 1) return;
  if (!LinkUp()) {
    AbandonTransfer();
    Outcome = TransferOutcome::kLinkLost;
  } else if (RunUpgradeWatchdogTick() == UpgradeWatchdogResult::kGaveUp) {
    Outcome = TransferOutcome::kDeviceSilent;
  }
}

}  // namespace

void HandleUpgradeMode(CWnd& mainWindow) {
  if (UpgradeMode.load() == 1) return;
  UpgradeMode = 1;
  if (!StartDspUpdata(mainWindow)) mainWindow.PostMessage(WM_CLOSE);
}

BOOL StartDspUpdata(CWnd& mainWindow) {
  // A path whose image the link has already released (a transfer the device ran without the
  // progress window) holds nothing.
  if (!HasFirmwareImage()) FirmwarePath.Empty();
  if (FirmwarePath.IsEmpty()) {
    ShowFirmwareAlert(mainWindow, kImportUpgradeFileString, MB_OK);
    ForceFirmwareName = 1;
    ImportFirmwareFile(mainWindow);
    ForceFirmwareName = 0;
    if (FirmwarePath.IsEmpty()) return FALSE;
  }

  Outcome = TransferOutcome::kRunning;
  StartFirmwareTransfer();
  mainWindow.SetTimer(TIMER_UPGRADE_WATCH, kWatchMs, &WatchTransfer);
  {
    CLoadPercent dspUpdataPercent;
    dspUpdataPercent.DoModal();
  }
  mainWindow.KillTimer(TIMER_UPGRADE_WATCH);

  // Still in upgrade mode: the progress ended without the transfer's end, as a USB removal ends it.
  if (UpgradeMode.load() == 1) {
    AbandonTransfer();
    Outcome = TransferOutcome::kLinkLost;
  }
  FirmwarePath.Empty();
  FreeFirmwareBuffers();
  if (Outcome == TransferOutcome::kDeviceSilent)
    ShowFirmwareAlert(mainWindow, kDeviceSilentString, MB_OK | MB_ICONWARNING);
  if (Outcome == TransferOutcome::kLinkLost)
    ShowFirmwareAlert(mainWindow, kLinkLostString, MB_OK | MB_ICONWARNING);
  Outcome = TransferOutcome::kRunning;
  return TRUE;
}
