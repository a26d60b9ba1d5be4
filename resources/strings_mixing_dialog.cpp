// The title of the input mixing dialog, English (1033) and Chinese (2052). The row labels take
// the inputs' names of the main window's table.
#include "platform/strings.h"
#include "resources/resource_ids.h"

namespace {

constexpr platform::StringResource kEntries[] = {
    {kMixingTitleString, kEnglish, L"Mixing Volume"},
    {kMixingTitleString, kChinese, L"混音输入音量"},
};

bool RegisterTable() {
  platform::RegisterStrings(kEntries);
  return true;
}

const bool Registered = RegisterTable();

}  // namespace
