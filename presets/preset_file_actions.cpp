/*
 * Connects the file dialogs and message boxes with the preset text format. Saving takes a snapshot
 * of the model, turns it into bytes and writes them. Loading goes the other way, but parses the
 * complete file into separate values first and touches the model in its last step, so each earlier
 * return leaves the model unchanged.
 */
#include "presets/preset_file_actions.h"
#include "resources/resource_ids.h"

#include "model/delay_steps.h"
#include "model/model.h"
#include "platform/cfile.h"
#include "platform/filedialog.h"
#include "platform/whole_file.h"
#include "presets/alert_box.h"
#include "presets/preset_text_file.h"

#include <string>
#include <vector>

namespace {

// Why a preset file was refused.

UINT ReasonStringOf(PresetFileFault fault) {
  // There is no default case, so a compiler can warn when a new fault has no text. kNone gives 0,
  // and LoadPresetFile does not ask for it.
  switch (fault) {
    case PresetFileFault::kNone:
      break;
    case PresetFileFault::kByteOrderMark:
      return kPresetFileByteOrderMarkString;
    case PresetFileFault::kNoMark:
      return kPresetFileNoMarkString;
    case PresetFileFault::kBadLineEnd:
      return kPresetFileBadLineEndString;
    case PresetFileFault::kLineTooLong:
      return kPresetFileLineTooLongString;
    case PresetFileFault::kNoNumber:
      return kPresetFileNoNumberString;
    case PresetFileFault::kTooFewLines:
      return kPresetFileTooFewLinesString;
    case PresetFileFault::kTooManyLines:
      return kPresetFileTooManyLinesString;
  }
  return 0;
}

// The file's first bytes, as many as a preset file can need; nullopt after the framework's
// error box when it cannot be read.
std::optional<std::vector<BYTE>> ReadFileStart(const CString& path) {
  try {
    // Denying writers keeps other programs from changing the file between the length query and the
    // read.
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    const ULONGLONG length = file.GetLength();
    // The limit is 2 * (1423 * 51 + 1) = 145148 bytes. A huge file therefore costs no more memory
    // than that, and what is cut off cannot turn a bad file into a good one, since the reader
    // finds a fault within the part kept.
    std::vector<BYTE> bytes(static_cast<std::size_t>(std::min<ULONGLONG>(length, kMaxPresetFileBytes)));
    // Read may deliver less than asked for; the vector shrinks to what really arrived.
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    file.Close();
    return bytes;
  } catch (CFileException* error) {
    error->ReportError();
    error->Delete();
    return std::nullopt;
  }
}

}  // namespace

void SavePresetFile(CWnd& mainWindow) {
  const CString strSaveFile = StringOf(kSaveFileNameString);
  const CString strSaveFileFilter = StringOf(kSaveFileFilterString);
  const CString title = StringOf(kSaveFileTitleString);
  CFileDialog fileDlg(FALSE, L"txt", strSaveFile, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, strSaveFileFilter,
                      &mainWindow);
  // The dialog structure stores just the pointer, so title must live until DoModal has returned.
  fileDlg.m_ofn.lpstrTitle = title;
  if (fileDlg.DoModal() != IDOK) return;
  // The snapshot is taken after the user has confirmed, so it holds the values of that moment.
  const std::string writeBuff = PresetFileBytes(PresetValuesOf(Model, DelaySteps()));
  try {
    platform::WriteWholeFile(fileDlg.GetPathName(), writeBuff);
  } catch (CFileException* error) {
    error->ReportError();
    error->Delete();
    return;
  }
  ShowAlertText(mainWindow, StringOf(kSaveDoneString), MB_OK);
}

std::optional<SystemBlockChanges> LoadPresetFile(CWnd& mainWindow) {
  CFileDialog fileDlg(TRUE, L"txt", nullptr, 0, L"(*.txt)|*.txt|(*.*)|*.*||", &mainWindow);
  if (fileDlg.DoModal() != IDOK) return std::nullopt;
  const std::optional<std::vector<BYTE>> bytes = ReadFileStart(fileDlg.GetPathName());
  if (!bytes) return std::nullopt;
  const PresetFileReading reading = ReadPresetFile(*bytes);
  if (reading.Fault != PresetFileFault::kNone) {
    CString reason;
    // The reason text serves as the format string, with the line number as its single integer
    // argument; a translation must not ask for more.
    reason.Format(StringOf(ReasonStringOf(reading.Fault)), reading.Line);
    ShowAlertText(mainWindow, StringOf(kPresetFileFailureString) + L"\n" + reason, MB_OK);
    return std::nullopt;
  }
  // The reading has no fault here, which is the condition for its Values to be valid.
  return ApplyPresetValues(reading.Values, Model, DelaySteps());
}
