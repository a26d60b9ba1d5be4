/*
 * Derives a Windows language id from a POSIX locale name. A configured name goes before the
 * environment variables, and the result is looked up in a fixed table. Nothing is cached, so a
 * changed setting counts from the next query; the mutex guards the configured name.
 */
#include "platform/language.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace {

std::mutex SettingMutex;
std::string ConfiguredLocale;

struct LocaleEntry {
  std::string_view Language;
  std::string_view Region;  // empty: any region not listed before
  LANGID Id;
};

// The first match wins, so an entry without a region must follow those of the same language with
// one: "zh_TW" gives 1028, "zh_CN" falls through to 2052.
constexpr std::array<LocaleEntry, 16> kLocales{{
    {"zh", "TW", 1028},
    {"zh", "HK", 3076},
    {"zh", "SG", 4100},
    {"zh", "MO", 5124},
    {"zh", "", 2052},
    {"en", "GB", 2057},
    {"en", "", 1033},
    {"de", "", 1031},
    {"fr", "", 1036},
    {"es", "", 3082},
    {"it", "", 1040},
    {"ja", "", 1041},
    {"ko", "", 1042},
    {"ru", "", 1049},
    {"pt", "", 2070},
    {"nl", "", 1043},
}};

constexpr LANGID kFallback = 1033;

std::string EnvironmentLocale() {
  // In the order of POSIX precedence; a variable that is set but empty is passed over.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

namespace platform {

void SetSystemLocaleName(const std::string& name) {
  std::lock_guard lock(SettingMutex);
  ConfiguredLocale = name;
}

LANGID LangIdFromLocaleName(const std::string& name) {
  // language[_REGION][.codeset][@modifier]
  std::string_view text(name);
  // "de_DE.UTF-8" becomes "de_DE", then "de" and "DE", which gives 1031. Without a separator
  // find_first_of returns npos and the whole text stays.
  text = text.substr(0, text.find_first_of(".@"));
  size_t underscore = text.find('_');
  std::string_view language = text.substr(0, underscore);
  std::string_view region =
      underscore == std::string_view::npos ? std::string_view{} : text.substr(underscore + 1);
  for (const LocaleEntry& entry : kLocales) {
    if (entry.Language == language && (entry.Region.empty() || entry.Region == region)) return entry.Id;
  }
  // Names such as "C" and "POSIX" end here.
  return kFallback;
}

}  // namespace platform

LANGID GetSystemDefaultLangID() {
  std::string name;
  {
    std::lock_guard lock(SettingMutex);
    name = ConfiguredLocale;
  }
  if (name.empty()) name = EnvironmentLocale();
  return platform::LangIdFromLocaleName(name);
}

LANGID GetUserDefaultLangID() {
  return GetSystemDefaultLangID();
}
