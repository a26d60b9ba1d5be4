// The texts about the device link itself, English (1033) and Chinese (2052): a device action
// refused while no device is there.
#include "platform/strings.h"
#include "resources/resource_ids.h"

namespace {

constexpr platform::StringResource kEntries[] = {
    {kNoDeviceString, kEnglish, L"No device is connected."},
    {kNoDeviceString, kChinese, L"未连接设备。"},
};

bool RegisterTable() {
  platform::RegisterStrings(kEntries);
  return true;
}

const bool Registered = RegisterTable();

}  // namespace
