/*
 * Stores the language choice as a two-byte file holding a LANGID, low byte first; having no file
 * stands for the automatic choice.
 */
#include "presets/language_file.h"
#include "resources/resource_ids.h"

#include "platform/cfile.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/whole_file.h"

#include <string_view>

// Any choice but English gives Chinese, kAutomatic too, so SaveLanguageChoice deals with that one
// before it calls here.
LANGID LanguageOfChoice(LanguageChoice choice) {
  return choice == LanguageChoice::kEnglish ? kEnglish : kChinese;
}

bool SaveLanguageChoice(LanguageChoice choice) {
  // A file that is already absent counts as success; otherwise the result is that of the deletion.
  if (choice == LanguageChoice::kAutomatic)
    return !PathFileExistsW(kLanguageFileName) || DeleteFileW(kLanguageFileName);
  const LANGID language = LanguageOfChoice(choice);
  // A LANGID of 0x0409 is stored as the bytes 09 04.
  const char bytes[2] = {static_cast<char>(LOBYTE(language)), static_cast<char>(HIBYTE(language))};
  try {
    platform::WriteWholeFile(kLanguageFileName, std::string_view(bytes, sizeof bytes));
  } catch (CFileException* error) {
    error->Delete();
    return false;
  }
  return true;
}
