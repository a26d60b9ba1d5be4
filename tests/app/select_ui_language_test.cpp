#include "app/veltra.h"
#include "platform/language.h"
#include "platform/paths.h"
#include "platform/thread_language.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What lies in one of the three places: nothing, a file with these bytes, or a folder
// of that name (it exists but cannot be opened as a file).
struct Place {
  // kNone is the default, so a bare {} in the case table means that the place holds no file.
  enum Kind { kNone, kFile, kFolder } Kind = kNone;
  std::vector<unsigned char> Bytes;
};

Place File(std::vector<unsigned char> bytes) {
  return {Place::kFile, std::move(bytes)};
}
Place Folder() {
  return {Place::kFolder, {}};
}

class SelectUiLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    Root = fs::temp_directory_path() / ("veltra-language-" + std::to_string(::getpid()));
    fs::remove_all(Root);
    PreviousDirectory = fs::current_path();
  }
  void TearDown() override {
    // The last case leaves the process inside Root, so it has to step out before Root is deleted.
    fs::current_path(PreviousDirectory);
    platform::RestoreDefaultDriveFolders();
    platform::SetSystemLocaleName("");
    SetThreadUILanguage(0);
    fs::remove_all(Root);
  }

  // Fresh drive folders C:, D: and a working directory, with what lies in each.
  void LayOut(int index, const Place& c, const Place& d, const Place& work) {
    // A folder per case, so that no file of an earlier case is found by a later one.
    fs::path base = Root / std::to_string(index);
    Lay(base / "c", c);
    Lay(base / "d", d);
    Lay(base / "work", work);
    platform::SetDriveFolder(L'C', base / "c");
    platform::SetDriveFolder(L'D', base / "d");
    // Only after Lay has created the folder: current_path throws for a missing one.
    fs::current_path(base / "work");
  }

  static void Lay(const fs::path& folder, const Place& place) {
    fs::create_directories(folder);
    fs::path path = folder / "DspLanguage.ini";
    if (place.Kind == Place::kFolder) fs::create_directories(path);
    if (place.Kind == Place::kFile) {
      // With no bytes this still creates a file of length 0, which differs from kNone.
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(place.Bytes.data()),
                static_cast<std::streamsize>(place.Bytes.size()));
    }
  }

  fs::path Root;
  fs::path PreviousDirectory;
};

}  // namespace

TEST_F(SelectUiLanguage, TheFirstPlaceWhereTheFileExistsDecides) {
  struct Case {
    const char* What;
    Place C, D, Work;
    const char* SystemLocale;
    LANGID Language;
    LanguageChoice Choice;
  };
  // The file's first two bytes are the LANGID, low byte first: 09 04 is 0x0409 = 1033, 04 08 is
  // 0x0804 = 2052. Of the values read from a file here, 1033 gives kEnglish and the others, even
  // 0, give kChinese.
  const Case cases[] = {
      {"C: wins over D:",
       File({0x09, 0x04}),
       File({0x04, 0x08}),
       {},
       "de_DE",
       1033,
       LanguageChoice::kEnglish},
      {"D: wins over the working directory",
       {},
       File({0x04, 0x08}),
       File({0x09, 0x04}),
       "de_DE",
       2052,
       LanguageChoice::kChinese},
      {"the working directory last", {}, {}, File({0x09, 0x04}), "zh_CN", 1033, LanguageChoice::kEnglish},
      {"an unopenable C: file leaves the choice to the system",
       Folder(),
       File({0x09, 0x04}),
       {},
       "zh_CN",
       2052,
       LanguageChoice::kAutomatic},
      {"any other LANGID is passed on", File({0x11, 0x04}), {}, {}, "en_US", 1041, LanguageChoice::kChinese},
      {"further bytes are ignored",
       File({0x04, 0x08, 0x09, 0x04}),
       {},
       {},
       "en_US",
       2052,
       LanguageChoice::kChinese},
      {"a short file keeps the missing byte 0", File({0x09}), {}, {}, "zh_CN", 9, LanguageChoice::kChinese},
      {"an empty file gives LANGID 0", File({}), {}, {}, "zh_CN", 0, LanguageChoice::kChinese},
      {"no file, Chinese of Taiwan", {}, {}, {}, "zh_TW.UTF-8", 2052, LanguageChoice::kAutomatic},
      {"no file, German", {}, {}, {}, "de_DE.UTF-8", 1033, LanguageChoice::kAutomatic},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    LayOut(index++, c.C, c.D, c.Work);
    platform::SetSystemLocaleName(c.SystemLocale);
    // Cleared so that the previous case's language cannot pass for this one's. The empty file
    // expects 0 too; there the choice shows that the call stored a result.
    UiLanguageId = 0;
    UiLanguageChoice = static_cast<LanguageChoice>(-1);  // none a start gives

    CVeltraApp app;
    app.DetectLegacyWindows();
    app.SelectUiLanguage();
    EXPECT_EQ(UiLanguageId, c.Language);
    EXPECT_EQ(UiLanguageChoice, c.Choice);
    // LANGID 0 leaves the thread at the default language instead of reading back as 0.
    EXPECT_EQ(GetThreadUILanguage(), c.Language == 0 ? DEFAULT_THREAD_UI_LANGUAGE : c.Language)
        << "the calling thread takes the chosen language";
  }
}
