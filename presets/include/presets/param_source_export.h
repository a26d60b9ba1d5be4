// The C source export of the main window: the parameter layout as the program would send it
// now, written as the byte arrays EqUser (parameter image) and EqUser2 (system block) for the
// device's microcontroller software, and one preset name as a C initializer (param_source.h).
#pragma once

#include "platform/cstring.h"
#include "platform/wnd.h"

#include <functional>
#include <optional>

// The number of the next name file, NameN.c; 1 at start, not stored.
extern int NameFileCounter;

struct PresetNameChoice {
  int Slot = 0;  // 0..6
  CString Name;
};
// Asks which preset slot and name the export is for (the device preset dialog, opened on
// CurMode and ModeNames); nullopt when the user does not confirm.
using PresetNameAsker = std::function<std::optional<PresetNameChoice>()>;

// The body of CVeltraDlg::ExportParamSource once the pre-save check has passed. UI thread.
//
// A save dialog owned by mainWindow (default name "UserEq", extension "txt", filter "*.c",
// title "导出") picks the path P; the dialog asks before it returns a file that exists, and the
// export asks in a Yes/No box before it replaces P + "2"; Cancel or No writes nothing. Then
// PackParamImage and PackSystemBlock (their shadows untouched), EqUser into P and EqUser2 into
// P + "2". Then askName: no choice ends the export there. A choice with a slot outside 0..6 is
// not taken. Otherwise CurMode is the slot and its ModeNames row the name (DeviceNameBytes), and
// the name goes into "NameN.c" beside P, N the larger of NameFileCounter and one more than the
// highest N of the files "NameN.c" already there; NameFileCounter becomes N + 1. A file that
// exists there after all is replaced only after Yes. Every file that cannot be written shows
// the framework's error box and ends the export; what was written before stays.
void ExportParamSource(CWnd& mainWindow, const PresetNameAsker& askName);
