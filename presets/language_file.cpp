#include "presets/language_file.h"
#include "resources/resource_ids.h"

#include "platform/cfile.h"
#include "platform/fileio.h"
#include "platform/paths.h"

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
  CFile file;
  if (!file.Open(kLanguageFileName,
                 CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary))
    return false;
  const BYTE bytes[2] = {LOBYTE(language), HIBYTE(language)};
  file.Write(bytes, sizeof bytes);
  file.Close();
  return true;
}
