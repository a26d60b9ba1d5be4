// The texts about the device link itself, English (1033) and Chinese (2052): a device action
// refused while no device is there, and the changes a reconnection's read has put aside.
#include "platform/strings.h"
#include "resources/resource_ids.h"

namespace {

constexpr platform::StringResource kEntries[] = {
    {kNoDeviceString, kEnglish, L"No device is connected."},
    {kNoDeviceString, kChinese, L"未连接设备。"},
    {kChangesNotSentString, kEnglish,
     L"The changes made before the device was read did not reach it. The window now shows the device's "
     L"settings."},
    {kChangesNotSentString, kChinese,
     L"读取设备之前所做的更改没有发送到设备。窗口现在显示的是设备中的设置。"},
};

bool RegisterTable() {
  platform::RegisterStrings(kEntries);
  return true;
}

const bool Registered = RegisterTable();

}  // namespace
