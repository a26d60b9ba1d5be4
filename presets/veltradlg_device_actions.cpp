// The main window's device-wide actions: the setup dialog and the actions it asks for (firmware
// upgrade, factory reset, About box, no-signal mute), the About item of the system menu, and
// the reset of all parameters.
#include "app/veltradlg.h"
#include "link/device_commands.h"
#include "model/model.h"
#include "platform/msgbox.h"
#include "presets/alert_box.h"
#include "presets/device_guard.h"
#include "presets/dialogsetup.h"
#include "resources/resource_ids.h"
#include "ui/program_globals.h"

namespace {

constexpr BYTE kFactoryResetCommand = 0x17;

}  // namespace

void CVeltraDlg::OnBnClickedSetup() {
  CDialogSetup DlgSetup(Model.HiLevelMixVolume);
  DlgSetup.DoModal();
}

LRESULT CVeltraDlg::OnSetupAction(WPARAM action, LPARAM) {
  switch (action) {
    case 0:
      ImportFirmwareFile();
      break;
    case 1:
      // The device restarts with its factory settings and is read again when it is back.
      if (!RefusedWithoutDevice(*this)) SendSimpleCommand(kFactoryResetCommand);
      break;
    case 2:
      ShowAboutBox();
      break;
    case 3:
      if (!RefusedWithoutDevice(*this)) ToggleNoSignalMute();
      break;
    default:
      break;
  }
  return 0;
}

void CVeltraDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == kAboutSystemCommand) {
    ShowAboutBox();
    return;
  }
  CDialogEx::OnSysCommand(nID, lParam);
}

void CVeltraDlg::OnBnClickedResetAll() {
  if (ShowAlertText(*this, StringOf(kResetAllQuestionString), MB_YESNO | MB_ICONWARNING) != IDYES) return;
  ResetAllParameters(FALSE);
}
