#include "presets/preset_file_actions.h"

#include "model/delay_steps.h"
#include "model/model.h"
#include "platform/cfile.h"
#include "platform/filedialog.h"
#include "presets/alert_box.h"
#include "presets/preset_text_file.h"

#include <string>
#include <vector>

namespace {

constexpr UINT IDS_SAVE_PC_OK = 136;
constexpr UINT IDS_SAVE_FILE_FILTER = 137;
constexpr UINT IDS_SAVE_FILE_NAME = 138;
constexpr UINT IDS_SAVE_FILE_TITLE = 139;
constexpr UINT IDS_PRESET_FILE_FAILURE = 157;
// Why a preset file was refused.
constexpr UINT IDS_PRESET_FILE_BYTE_ORDER_MARK = 0xE101;
constexpr UINT IDS_PRESET_FILE_NO_MARK = 0xE102;
constexpr UINT IDS_PRESET_FILE_BAD_LINE_END = 0xE103;
constexpr UINT IDS_PRESET_FILE_LINE_TOO_LONG = 0xE104;
constexpr UINT IDS_PRESET_FILE_NO_NUMBER = 0xE105;
constexpr UINT IDS_PRESET_FILE_TOO_FEW_LINES = 0xE106;
constexpr UINT IDS_PRESET_FILE_TOO_MANY_LINES = 0xE107;

UINT ReasonStringOf(PresetFileFault fault) {
  switch (fault) {
    case PresetFileFault::kNone:
      break;
    case PresetFileFault::kByteOrderMark:
      return IDS_PRESET_FILE_BYTE_ORDER_MARK;
    case PresetFileFault::kNoMark:
      return IDS_PRESET_FILE_NO_MARK;
    case PresetFileFault::kBadLineEnd:
      return IDS_PRESET_FILE_BAD_LINE_END;
    case PresetFileFault::kLineTooLong:
      return IDS_PRESET_FILE_LINE_TOO_LONG;
    case PresetFileFault::kNoNumber:
      return IDS_PRESET_FILE_NO_NUMBER;
    case PresetFileFault::kTooFewLines:
      return IDS_PRESET_FILE_TOO_FEW_LINES;
    case PresetFileFault::kTooManyLines:
      return IDS_PRESET_FILE_TOO_MANY_LINES;
  }
  return 0;
}

// The file's first bytes, as many as a preset file can need; nullopt after the framework's
// error box when it cannot be read.
std::optional<std::vector<BYTE>> ReadFileStart(const CString& path) {
  try {
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    const ULONGLONG length = file.GetLength();
    std::vector<BYTE> bytes(static_cast<std::size_t>(std::min<ULONGLONG>(length, kMaxPresetFileBytes)));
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
  const CString strSaveFile = StringOf(IDS_SAVE_FILE_NAME);
  const CString strSaveFileFilter = StringOf(IDS_SAVE_FILE_FILTER);
  const CString title = StringOf(IDS_SAVE_FILE_TITLE);
  CFileDialog fileDlg(FALSE, L"txt", strSaveFile, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, strSaveFileFilter,
                      &mainWindow);
  fileDlg.m_ofn.lpstrTitle = title;
  if (fileDlg.DoModal() != IDOK) return;
  const std::string writeBuff = PresetFileBytes(PresetValuesOf(Model, DelaySteps()));
  try {
    CFile file(fileDlg.GetPathName(), CFile::modeCreate | CFile::modeWrite);
    file.Write(writeBuff.data(), static_cast<UINT>(writeBuff.size()));
    file.Close();
  } catch (CFileException* error) {
    error->ReportError();
    error->Delete();
    return;
  }
  ShowAlertText(mainWindow, StringOf(IDS_SAVE_PC_OK), MB_OK);
}

std::optional<SystemBlockChanges> LoadPresetFile(CWnd& mainWindow) {
  CFileDialog fileDlg(TRUE, L"txt", nullptr, 0, L"(*.txt)|*.txt|(*.*)|*.*||", &mainWindow);
  if (fileDlg.DoModal() != IDOK) return std::nullopt;
  const std::optional<std::vector<BYTE>> bytes = ReadFileStart(fileDlg.GetPathName());
  if (!bytes) return std::nullopt;
  const PresetFileReading reading = ReadPresetFile(*bytes);
  if (reading.Fault != PresetFileFault::kNone) {
    CString reason;
    reason.Format(StringOf(ReasonStringOf(reading.Fault)), reading.Line);
    ShowAlertText(mainWindow, StringOf(IDS_PRESET_FILE_FAILURE) + L"\n" + reason, MB_OK);
    return std::nullopt;
  }
  return ApplyPresetValues(reading.Values, Model, DelaySteps());
}
