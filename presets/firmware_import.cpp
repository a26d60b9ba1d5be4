/*
 * Turns the user's file choice into a held, checked image, then queues the command that prepares
 * the device. The checks go from cheap to costly: name, length, then the bytes and their sum, and
 * the first refusal ends the import with a box. FirmwarePath changes only after the last check, so
 * a cancelled or refused choice leaves the earlier path standing.
 */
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

// A file's bytes, or the refusal its length alone gives (the file is not read then).
struct ImageFile {
  FirmwareFileVerdict LengthVerdict = FirmwareFileVerdict::kAccepted;
  std::vector<BYTE> Bytes;
};

// nullopt when the file could not be read, after the framework's error box.
std::optional<ImageFile> ReadImageFile(const CString& path) {
  try {
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    const ULONGLONG length = file.GetLength();
    ImageFile image;
    // Judged before any buffer is sized: at most 65535 * 56 + 1 = 3669961 bytes pass, so the
    // narrowing casts below lose nothing.
    image.LengthVerdict = CheckFirmwareFileLength(length);
    if (image.LengthVerdict != FirmwareFileVerdict::kAccepted) return image;
    image.Bytes.resize(static_cast<std::size_t>(length));
    // Read may deliver fewer bytes than asked; this resize drops the zero-filled rest, and
    // TakeFirmwareFile then judges the length really read.
    image.Bytes.resize(file.Read(image.Bytes.data(), static_cast<UINT>(length)));
    file.Close();
    return image;
  } catch (CFileException* error) {
    error->ReportError();
    // MFC throws this exception by pointer, so the handler has to delete it; unwinding has already
    // closed a file that was open.
    error->Delete();
    return std::nullopt;
  }
}

// The text that tells the user why a file was refused.
UINT RefusalString(FirmwareFileVerdict verdict) {
  switch (verdict) {
    case FirmwareFileVerdict::kWrongName:
      return kWrongFirmwareFileString;
    case FirmwareFileVerdict::kEmpty:
      return kEmptyFirmwareString;
    case FirmwareFileVerdict::kTooShort:
      return kShortFirmwareString;
    case FirmwareFileVerdict::kTooLarge:
      return kLargeFirmwareString;
    // The import asks for a text only after a refusal, so kAccepted is listed just to complete the
    // switch.
    case FirmwareFileVerdict::kAccepted:
    case FirmwareFileVerdict::kWrongSum:
      break;
  }
  return kWrongChecksumString;
}

}  // namespace

bool ImportFirmwareFile(CWnd& mainWindow) {
  CFileDialog fileDlg(TRUE, L"img", nullptr, 0, L"(*.img)|*.img|(*.*)|*.*||", &mainWindow);
  if (fileDlg.DoModal() != IDOK) return false;
  const DeviceModel modelCode = Model.ModelCode.load();
  const bool forced = ForceFirmwareName == 1;
  // The name first: a file of the wrong name is not read.
  if (!IsFirmwareFileName(fileDlg.GetFileName(), modelCode, forced)) {
    ShowFirmwareAlert(mainWindow, RefusalString(FirmwareFileVerdict::kWrongName), MB_OK | MB_ICONWARNING);
    return false;
  }
  const CString strFileName = fileDlg.GetPathName();
  const std::optional<ImageFile> image = ReadImageFile(strFileName);
  if (!image) return false;
  FirmwareFileVerdict verdict = image->LengthVerdict;
  if (verdict == FirmwareFileVerdict::kAccepted)
    verdict = TakeFirmwareFile(fileDlg.GetFileName(), image->Bytes, modelCode, forced);
  if (verdict != FirmwareFileVerdict::kAccepted) {
    ShowFirmwareAlert(mainWindow, RefusalString(verdict), MB_OK | MB_ICONWARNING);
    return false;
  }
  FirmwarePath = strFileName;
  // Stopped before the command is queued; nothing in this function starts the timer again.
  mainWindow.KillTimer(TIMER_DIFF_SYNC);
  SendSimpleCommand(CMD_ENTER_UPGRADE);
  return true;
}
