// The texts of the setup dialog and of the device-wide actions it starts, English (1033) and
// Chinese (2052).
#include "platform/strings.h"
#include "resources/resource_ids.h"

#include <vector>

namespace {

struct Row {
  UINT Id;
  const wchar_t* English;
  const wchar_t* Chinese;
};

constexpr Row kRows[] = {
    {158, L"重启软件后生效(After restarting the software, it takes effect).",
     L"After restarting the software, it takes effect.(重启软件后生效)"},
    {205, L"Factory Reset", L"恢复出厂设置"},
    {208, L"Chinese", L"中文"},
    {209, L"English", L"英文"},
    {210, L"This operation will restore factory settings!", L"该操作将引起设备重启并回复到出厂时的状态"},
    {218, L"Auto", L"自动"},
    {225, L"High Level Mix Volume:", L"高电平混入音量:"},
    {226, L"Language:", L"语言(Language):"},
    {232, L"No signal at high level:", L"高电平没信号时:"},
    // The language file could not be written or removed: the next start keeps the old choice.
    {kLanguageNotSavedString, L"The language could not be saved. The next start keeps the language it had.",
     L"语言设置未能保存，下次启动仍使用原来的语言。"},
};

bool RegisterTable() {
  std::vector<platform::StringResource> entries;
  for (const Row& row : kRows) {
    entries.push_back({row.Id, kEnglish, row.English});
    entries.push_back({row.Id, kChinese, row.Chinese});
  }
  platform::RegisterStrings(entries);
  return true;
}

const bool Registered = RegisterTable();

}  // namespace
