// The texts of the start-up dialog, the About box and the delay calculator, English (1033) and
// Chinese (2052).
#include "platform/strings.h"
#include "resources/resource_ids.h"

namespace {

constexpr platform::StringResource kEntries[] = {
    {206, kEnglish, L"Delay Cale"},
    {206, kChinese, L"延时计算"},
    {207, kEnglish, L"Reset"},
    {207, kChinese, L"重置"},
    {219, kEnglish, L"Enter"},
    {219, kChinese, L"确认"},
    // The start-up dialog's line while no device has identified itself, and its offline row.
    {kSearchingString, kEnglish, L"Searching for the device"},
    {kSearchingString, kChinese, L"正在查找设备"},
    {kOfflineHintString, kEnglish, L"Work offline with"},
    {kOfflineHintString, kChinese, L"离线使用机型"},
    // The About box's button.
    {kAboutCloseString, kEnglish, L"Cancel"},
    {kAboutCloseString, kChinese, L"退出"},
};

bool RegisterTable() {
  platform::RegisterStrings(kEntries);
  return true;
}

const bool Registered = RegisterTable();

}  // namespace
