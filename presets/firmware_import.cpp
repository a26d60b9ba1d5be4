#include "presets/firmware_import.h"
#include "resources/resource_ids.h"
#include "ui/window_messages.h"

#include "link/device_commands.h"
#include "link/firmware.h"
#include "model/model.h"
#include "platform/cfile.h"
#include "platform/filedialog.h"
#include "presets/firmware_alert.h"
#include "presets/firmware_file_check.h"
#include "protocol/commands.h"
#include "ui/program_globals.h"

#include <optional>
#include <vector>

CString FirmwarePath;
int ForceFirmwareName = 0;

namespace {

// The main window's upload timer.

// The largest image whose 56-byte blocks are numbered 0..FF FE: FF FF is the device's end mark.
// The checksum byte travels apart from the blocks.
constexpr ULONGLONG kMaxImageSize = 0xFFFFull * kUsbFirmwareBlockSize + 1;

// The file's bytes; an empty vector for a file that is empty or too large to send (neither is
// read); nullopt when the file could not be read, after the framework's error box.
std::optional<std::vector<BYTE>> ReadImageFile(const CString& path) {
  try {
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    const ULONGLONG length = file.GetLength();
    std::vector<BYTE> image;
    if (length == 0 || length > kMaxImageSize) return image;
    image.resize(static_cast<std::size_t>(length));
    image.resize(file.Read(image.data(), static_cast<UINT>(length)));
    file.Close();
    return image;
  } catch (CFileException* error) {
    error->ReportError();
    error->Delete();
    return std::nullopt;
  }
}

}  // namespace

bool ImportFirmwareFile(CWnd& mainWindow) {
  CFileDialog fileDlg(TRUE, L"img", nullptr, 0, L"(*.img)|*.img|(*.*)|*.*||", &mainWindow);
  if (fileDlg.DoModal() != IDOK) return false;
  const int modelCode = Model.ModelCode.load();
  const bool forced = ForceFirmwareName == 1;
  // The name first: a file of the wrong name is not read.
  if (!IsFirmwareFileName(fileDlg.GetFileName(), modelCode, forced)) {
    ShowFirmwareAlert(mainWindow, kWrongFirmwareFileString, MB_OK | MB_ICONWARNING);
    return false;
  }
  const CString strFileName = fileDlg.GetPathName();
  const std::optional<std::vector<BYTE>> image = ReadImageFile(strFileName);
  if (!image) return false;
  if (TakeFirmwareFile(fileDlg.GetFileName(), *image, modelCode, forced) != FirmwareFileVerdict::kAccepted) {
    ShowFirmwareAlert(mainWindow, kWrongChecksumString, MB_OK | MB_ICONWARNING);
    return false;
  }
  FirmwarePath = strFileName;
  mainWindow.KillTimer(TIMER_DIFF_SYNC);
  SendSimpleCommand(CMD_ENTER_UPGRADE);
  return true;
}
