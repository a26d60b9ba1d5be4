#include "presets/language_file.h"
#include "resources/resource_ids.h"

#include "platform/cfile.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/whole_file.h"

#include <string_view>

namespace {

constexpr int kAutoItem = 0;
constexpr int kEnglishItem = 2;

}  // namespace

LANGID LanguageOfChoice(int item) {
  return item == kEnglishItem ? kEnglish : kChinese;
}

bool SaveLanguageChoice(int item) {
  if (item == kAutoItem) return !PathFileExistsW(kLanguageFileName) || DeleteFileW(kLanguageFileName);
  const LANGID language = LanguageOfChoice(item);
  const char bytes[2] = {static_cast<char>(LOBYTE(language)), static_cast<char>(HIBYTE(language))};
  try {
    platform::WriteWholeFile(kLanguageFileName, std::string_view(bytes, sizeof bytes));
  } catch (CFileException* error) {
    error->Delete();
    return false;
  }
  return true;
}
