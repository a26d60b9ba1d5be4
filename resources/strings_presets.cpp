// The texts of the firmware image import and the firmware upgrade, English (1033) and
// Chinese (2052).
#include "platform/strings.h"
#include "resources/resource_ids.h"

namespace {

// Each id has an English and a Chinese row. Apart from 156, which asks for a file, every text
// names one cause and ends by saying that the upgrade failed, so a new cause needs its own id and
// two rows.
constexpr platform::StringResource kEntries[] = {
    {154, kEnglish, L"Error file, upgrade failed!"},
    {154, kChinese, L"错误文件，升级失败！"},
    {155, kEnglish, L"Error checksum, upgrade failed!"},
    {155, kChinese, L"错误校验和，升级失败！"},
    {kEmptyFirmwareString, kEnglish, L"The file is empty, upgrade failed!"},
    {kEmptyFirmwareString, kChinese, L"文件为空，升级失败！"},
    {kShortFirmwareString, kEnglish, L"The file is too short for a firmware image, upgrade failed!"},
    {kShortFirmwareString, kChinese, L"文件太短，不是固件映像，升级失败！"},
    {kLargeFirmwareString, kEnglish, L"The file is too large for the device, upgrade failed!"},
    {kLargeFirmwareString, kChinese, L"文件太大，设备无法接收，升级失败！"},
    {156, kEnglish, L"Please import the upgrade file."},
    {156, kChinese, L"请导入升级文件。"},
    {159, kEnglish, L"The device stopped answering, upgrade failed!"},
    {159, kChinese, L"设备没有响应，升级失败！"},
    {160, kEnglish, L"The connection to the device was lost, upgrade failed!"},
    {160, kChinese, L"与设备的连接已断开，升级失败！"},
};

// Passes the constant array on as it is, without expanding rows first.
bool RegisterTable() {
  platform::RegisterStrings(kEntries);
  return true;
}

// Static initialisation calls RegisterTable through this constant, so nothing else has to.
const bool Registered = RegisterTable();

}  // namespace
