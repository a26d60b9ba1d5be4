// The device's seven presets: recall one into the program, store the current parameters into
// one under a new name, and the check before any save. Message boxes are owned by the main
// window, captioned AlertCaption, in UiLanguageId. UI thread. Nothing here waits for the device.
#pragma once

#include "platform/wnd.h"

// The pre-save check: 0 (stop) after string 147 when the master volume is OFF, or after No to
// the question 148 + k for the first of CH1..CH6 whose level is OFF; else 1.
int CheckSaveCondition(CWnd& mainWindow);

// The bodies of the two actions run only while a device is ready: a device gone while their
// dialog was open is told as presets/device_guard.h tells it, and nothing is sent.

// The body of CVeltraDlg::LoadDeviceMode: CImportModeDsp opened on CurMode and ModeNames. On OK
// with a slot 0..6 the upload timer TIMER_DIFF_SYNC of mainWindow is stopped, CurMode is the
// slot and that slot's parameter image is requested; returns true. Cancel, or a slot outside
// 0..6, changes nothing and returns false.
bool LoadDeviceMode(CWnd& mainWindow);

// The body of CVeltraDlg::OnSaveToDsp once the check has passed: CSaveModeToDsp opened on
// CurMode and ModeNames. On OK with a slot 0..6, CurMode is the slot, its ModeNames row the new
// name (cut at a character boundary for its 20 bytes), the name is sent and the next upload tick
// stores the preset. Cancel, or a slot outside 0..6, changes nothing.
void SaveToDsp(CWnd& mainWindow);
