// Saving every parameter into a preset text file on the PC and loading one back, as the main
// window's actions. Message boxes are owned by the main window, captioned AlertCaption, in
// UiLanguageId. UI thread.
#pragma once

#include "model/decode.h"
#include "platform/wnd.h"

#include <optional>

// The body of CVeltraDlg::SavePresetFile once the pre-save check has passed: a save dialog
// owned by mainWindow (default name string 138, filter string 137, title string 139, default
// extension "txt", asking before it replaces a file); Cancel writes nothing. The file receives
// the model and the delay steps as they stand. A path that cannot be written shows the
// framework's error box; a written file, string 136.
void SavePresetFile(CWnd& mainWindow);

// The body of CVeltraDlg::LoadPresetFile: an open dialog for "*.txt" files, the file read whole
// and applied only when it is a complete, well-formed preset file (ApplyPresetValues). Cancel
// changes nothing; a file that cannot be read shows the framework's error box; a bad file
// shows string 157 with the reason and the line. Returns the routing changes when the file was
// applied, for the window to refresh its controls from the model; nullopt when nothing changed.
std::optional<SystemBlockChanges> LoadPresetFile(CWnd& mainWindow);
