// The firmware upgrade once the device is in its upgrade mode (WM_UPGRADE_MODE): the device
// asks for the held image block by block over USB or TCP, the dispatcher threads answer
// (link/firmware.h), and the progress window stays open until the transfer is over.
//
// The progress window always closes: at the end of the transfer, when the link is lost, and
// when the device stops asking for blocks for 10 s. A transfer cut short is abandoned (upgrade
// mode off, image released) and the user is told why.
#pragma once

#include "platform/wnd.h"
#include "ui/window_messages.h"

// TIMER_UPGRADE_WATCH, a timer of the main window, watches the device and the link while the
// progress window of a transfer is open (100 ms, with a timer procedure of its own, so the main
// window's OnTimer never sees it).

// The whole of the main window's WM_UPGRADE_MODE handler. Nothing while an upgrade is under
// way (UpgradeMode 1); otherwise UpgradeMode 1 and StartDspUpdata; when that obtained no image,
// WM_CLOSE is posted to the main window and the program ends. UI thread.
void HandleUpgradeMode(CWnd& mainWindow);

// Runs the transfer of the held image. Without one, string 156 asks for it and the import runs
// with any model's image name accepted (ForceFirmwareName); still none: returns FALSE. Then the
// transfer starts (upgrade mode, 0xFC, progress 0) under the progress window; once it has
// closed, FirmwarePath is empty and the image released, whatever the outcome, and a transfer
// cut short is reported (string 159: the device went silent; 160: the link was lost). TRUE.
BOOL StartDspUpdata(CWnd& mainWindow);
