/*
 * Checks the output levels before a save, loads a preset slot of the device and saves to one.
 * Loading and saving both let the user pick a slot in a modal dialog, then test the answer, the
 * slot and the device, and only after that change Model and send requests.
 */
#include "presets/device_presets.h"
#include "ui/window_messages.h"

#include "link/device_commands.h"
#include "model/model.h"
#include "platform/msgbox.h"
#include "presets/alert_box.h"
#include "presets/device_guard.h"
#include "presets/device_name.h"
#include "presets/importmodedsp.h"
#include "presets/savemodetodsp.h"

namespace {

constexpr int kCheckedOutputs = 6;

bool IsSlot(int slot) {
  return slot >= 0 && slot < kModeCount;
}

}  // namespace

int CheckSaveCondition(CWnd& mainWindow) {
  if (Model.MasterVolume == kLevelOff) {
    ShowAlertText(mainWindow, StringOf(kMasterOffString), MB_OK | MB_ICONWARNING);
    return 0;
  }
  // Each output that is off asks its own question, and one No ends the check with 0. The string
  // ids must be consecutive: output 2 uses kFirstOutputOffString + 2.
  for (int k = 0; k < kCheckedOutputs; ++k) {
    if (Model.OutputVolumes[k] != kLevelOff) continue;
    const CString strSaveCondition = StringOf(kFirstOutputOffString + static_cast<UINT>(k));
    if (ShowAlertText(mainWindow, strSaveCondition, MB_YESNO | MB_ICONWARNING) == IDNO) return 0;
  }
  return 1;
}

bool LoadDeviceMode(CWnd& mainWindow) {
  CImportModeDsp importModeDsp(Model.CurMode.load(), CurrentModeNames());
  if (importModeDsp.DoModal() != IDOK || !IsSlot(importModeDsp.GetSlot())) return false;
  // The device may have gone while the dialog was open.
  if (RefusedWithoutDevice(mainWindow)) return false;
  mainWindow.KillTimer(TIMER_DIFF_SYNC);
  Model.CurMode = importModeDsp.GetSlot();
  RequestParamImage(TRUE);
  return true;
}

void SaveToDsp(CWnd& mainWindow) {
  CSaveModeToDsp saveModeToDsp(Model.CurMode.load(), CurrentModeNames());
  if (saveModeToDsp.DoModal() != IDOK || !IsSlot(saveModeToDsp.GetSlot())) return;
  if (RefusedWithoutDevice(mainWindow)) return;
  // The chosen slot is kept apart from CurMode, which a device report may change meanwhile.
  const int slot = saveModeToDsp.GetSlot();
  Model.CurMode = slot;
  CString strName;
  saveModeToDsp.GetNewName(strName);
  const DeviceName bytes = DeviceNameBytes(strName);
  // The name goes into the Model before SendModeName, which is handed only the slot number.
  Model.ModeNames[slot].Set(bytes);
  SendModeName(slot);
  RequestSaveMode(slot);
}
