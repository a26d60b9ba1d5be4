/*
 * Exports the current parameters as C source in two stages. First the user picks a path and both
 * array files are written, each from an image packed just before. Then the preset slot and name
 * are asked for, put into the model and written to a numbered file in the same folder. Each
 * refusal or failed write returns at once, so later steps can rely on the earlier ones having
 * succeeded.
 */
#include "presets/param_source_export.h"
#include "resources/resource_ids.h"

#include "model/images.h"
#include "model/model.h"
#include "platform/cfile.h"
#include "platform/filedialog.h"
#include "platform/paths.h"
#include "platform/whole_file.h"
#include "presets/alert_box.h"
#include "presets/device_name.h"
#include "presets/param_source.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

int NameFileCounter = 1;

namespace {

// The highest number N of the files "NameN.c" in folder; 0 when there is none or the folder
// cannot be listed.
int HighestNameFileNumber(const CString& folder) {
  const std::optional<std::filesystem::path> resolved = platform::ResolvePath(folder);
  if (!resolved) return 0;
  int highest = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(*resolved, error)) {
    const std::string name = entry.path().filename().string();
    // "Name" and ".c" take 6 characters, so lengths 7 to 15 leave one to nine digits. Nine digits
    // reach at most 999999999, which fits an int, so stoi below cannot overflow.
    if (name.size() < 7 || name.size() > 15 || !name.starts_with("Name") || !name.ends_with(".c")) continue;
    // "Name12.c" has 8 characters: two are taken from position 4, giving "12".
    const std::string digits = name.substr(4, name.size() - 6);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    highest = std::max(highest, std::stoi(digits));
  }
  return highest;
}

// True when path does not exist yet or the user agrees to replace it.
bool MayWrite(CWnd& mainWindow, const CString& path) {
  if (!PathFileExistsW(path)) return true;
  CString question;
  question.Format(StringOf(kReplaceFileString), path.GetString());
  // Closing the box or answering No both count as a refusal.
  return ShowAlertText(mainWindow, question, MB_YESNO | MB_ICONWARNING) == IDYES;
}

// Makes path hold bytes, or leaves it as it was; false after the framework's error box.
bool WriteWholeFile(const CString& path, const std::string& bytes) {
  try {
    platform::WriteWholeFile(path, bytes);
    return true;
  } catch (CFileException* error) {
    // MFC throws the exception as a pointer, so it must be deleted once it has been reported.
    error->ReportError();
    error->Delete();
    return false;
  }
}

}  // namespace

void ExportParamSource(CWnd& mainWindow, const PresetNameAsker& askName) {
  CFileDialog fileDlg(FALSE, L"txt", L"UserEq", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      L"文本文件(*.c)|*.c|所有文件(*.*)|*.*||", &mainWindow);
  fileDlg.m_ofn.lpstrTitle = L"导出";
  if (fileDlg.DoModal() != IDOK) return;
  const CString filePara = fileDlg.GetPathName();
  // The 2 goes after the extension: "UserEq.c" gives "UserEq.c2". The file dialog's own question
  // covers just the first path, hence MayWrite here, before anything is written.
  const CString filePara2 = filePara + L"2";
  if (!MayWrite(mainWindow, filePara2)) return;

  PackParamImage();
  if (!WriteWholeFile(filePara, ParamImageSource(ParamImage))) return;
  PackSystemBlock();
  if (!WriteWholeFile(filePara2, SystemBlockSource(SystemBlock))) return;

  const std::optional<PresetNameChoice> choice = askName();
  // The slot is checked before it indexes ModeNames.
  if (!choice || choice->Slot < 0 || choice->Slot >= kModeCount) return;
  // The model takes slot and name ahead of the name file, so a No to the question below leaves
  // them set.
  Model.CurMode = choice->Slot;
  Model.ModeNames[choice->Slot].Set(DeviceNameBytes(choice->Name));

  const CString folder = fileDlg.GetFolderPath();
  // With the counter at 1 and Name4.c in the folder the number is 5 and the counter becomes 6;
  // gaps in the numbering are not filled.
  const int number = std::max(NameFileCounter, HighestNameFileNumber(folder) + 1);
  NameFileCounter = number + 1;
  CString exportPathName;
  exportPathName.Format(L"%s\\Name%d.c", folder.GetString(), number);
  // A file can still be there: the search compares case, Windows file names do not, so "name5.c"
  // is missed by the search but found here.
  if (!MayWrite(mainWindow, exportPathName)) return;
  // The name is read back from the model, so the file holds the same 20 bytes the model keeps.
  WriteWholeFile(exportPathName, NameSource(Model.ModeNames[choice->Slot].Get()));
}
