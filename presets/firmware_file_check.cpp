#include "presets/firmware_file_check.h"

#include "link/firmware.h"

namespace {

struct ImageName {
  int ModelCode;
  const wchar_t* FileName;
};

constexpr ImageName kImageNames[] = {
    {0, L"system_QX7.img"},
    {2, L"system_RZ3C.img"},
    {3, L"system_RZ3A.img"},
};

}  // namespace

bool IsFirmwareFileName(const CString& fileName, int modelCode, bool forced) {
  for (const ImageName& image : kImageNames) {
    if (fileName == image.FileName && (forced || modelCode == image.ModelCode)) return true;
  }
  return false;
}

FirmwareFileVerdict TakeFirmwareFile(const CString& fileName, std::span<const BYTE> bytes, int modelCode,
                                     bool forced) {
  if (!IsFirmwareFileName(fileName, modelCode, forced)) return FirmwareFileVerdict::kWrongName;
  // HoldFirmwareImage checks the sum and the size and keeps the image held before otherwise.
  return HoldFirmwareImage(bytes) ? FirmwareFileVerdict::kAccepted : FirmwareFileVerdict::kWrongSum;
}
