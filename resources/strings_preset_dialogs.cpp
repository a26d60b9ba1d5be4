// The texts of the file dialog, the device preset dialogs and the pre-save check, English (1033)
// and Chinese (2052).
#include "platform/strings.h"
#include "resources/resource_ids.h"

namespace {

constexpr platform::StringResource kEntries[] = {
    {147, kEnglish, L"Save failed! The \"system volume\" can not be set to silence."},
    {147, kChinese, L"保存不成功！“总音量”不能设置为静音"},
    {148, kEnglish, L"The front left speaker is set to silence. Is it saved?"},
    {148, kChinese, L"前左喇叭被设置为静音，是否保存？"},
    {149, kEnglish, L"The front right speaker is set to silence. Is it saved?"},
    {149, kChinese, L"前右喇叭被设置为静音，是否保存？"},
    {150, kEnglish, L"The rear left speaker is set to silence. Is it saved?"},
    {150, kChinese, L"后左喇叭被设置为静音，是否保存？"},
    {151, kEnglish, L"The rear right speaker is set to silence. Is it saved?"},
    {151, kChinese, L"后右喇叭被设置为静音，是否保存？"},
    {152, kEnglish, L"The center speaker is set to silence. Is it saved?"},
    {152, kChinese, L"中置喇叭被设置为静音，是否保存？"},
    {153, kEnglish, L"The subwoofer speaker is set to silence. Is it saved?"},
    {153, kChinese, L"超低喇叭被设置为静音，是否保存？"},
    {199, kEnglish, L"Load Sound From Device"},
    {199, kChinese, L"加载 机器预置场景"},
    {200, kEnglish, L"Save Sound To Device"},
    {200, kChinese, L"保存 机器预置场景"},
    {201, kEnglish, L"Load Sound From PC"},
    {201, kChinese, L"加载 电脑上场景"},
    {202, kEnglish, L"Save Sound To PC"},
    {202, kChinese, L"保存 电脑上场景"},
    {203, kEnglish, L"OK"},
    {203, kChinese, L"确定"},
    {204, kEnglish, L"Cancel"},
    {204, kChinese, L"取消"},
    {211, kEnglish, L"Default"},
    {211, kChinese, L"当前"},
    // A device preset load or an accepted firmware image stopped the upload and the device did
    // not answer within the read's time, nor (after a preset load) the read made again: the
    // upload runs again.
    {kPresetNotSentString, kEnglish,
     L"The device did not send the preset. Your settings are sent to the device again."},
    {kPresetNotSentString, kChinese, L"设备没有发送预置场景。当前设置将重新发送到设备。"},
    // A preset that did not come within the read's time, and the device read again: it took the
    // preset late, or kept its settings.
    {kPresetLoadedLateString, kEnglish,
     L"The device sent the preset late. It now holds the preset, and the window shows it."},
    {kPresetLoadedLateString, kChinese,
     L"设备延迟发送了预置场景。设备现在使用该预置场景，窗口显示的就是它。"},
    {kPresetNotLoadedString, kEnglish,
     L"The device did not load the preset. It keeps the settings it had, and the window shows them."},
    {kPresetNotLoadedString, kChinese, L"设备没有载入预置场景，仍保留原来的设置，窗口显示的就是这些设置。"},
    {kUpgradeNotStartedString, kEnglish,
     L"The device did not start the upgrade. Your settings are sent to the device again."},
    {kUpgradeNotStartedString, kChinese, L"设备没有开始升级。当前设置将重新发送到设备。"},
};

bool RegisterTable() {
  platform::RegisterStrings(kEntries);
  return true;
}

const bool Registered = RegisterTable();

}  // namespace
