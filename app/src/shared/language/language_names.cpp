#include "shared/language/language_names.h"

#include "regex/utf16.h"

#include <array>

namespace quorvel {
namespace {

struct LanguageName {
  std::string_view code;
  std::string_view nativeName;
  std::string_view region;  // two upper-case letters: the flag's regional indicators
};

constexpr std::array<LanguageName, 24> kLanguageNames{{
    {"en", "English", "GB"},
    {"ar", "العربية", "SA"},
    {"cs", "Čeština", "CZ"},
    {"da", "Dansk", "DK"},
    {"de", "Deutsch", "DE"},
    {"es", "Español", "ES"},
    {"fi", "Suomi", "FI"},
    {"fr", "Français", "FR"},
    {"hi", "हिन्दी", "IN"},
    {"id", "Bahasa Indonesia", "ID"},
    {"it", "Italiano", "IT"},
    {"ja", "日本語", "JP"},
    {"ko", "한국어", "KR"},
    {"nb", "Norsk bokmål", "NO"},
    {"nl", "Nederlands", "NL"},
    {"pl", "Polski", "PL"},
    {"pt", "Português", "PT"},
    {"ru", "Русский", "RU"},
    {"sv", "Svenska", "SE"},
    {"th", "ไทย", "TH"},
    {"tr", "Türkçe", "TR"},
    {"uk", "Українська", "UA"},
    {"vi", "Tiếng Việt", "VN"},
    {"zh", "中文", "CN"},
}};

constexpr std::string_view kGlobe = "\U0001F310";
constexpr char32_t kRegionalIndicatorA = 0x1F1E6;

const LanguageName* find(std::string_view code) {
  for (const LanguageName& entry : kLanguageNames) {
    if (entry.code == code) {
      return &entry;
    }
  }
  return nullptr;
}

// Regional indicators lie in U+1F1E6..U+1F1FF: four UTF-8 bytes each.

}  // namespace

std::string localeDisplayName(std::string_view languageCode) {
  const LanguageName* entry = find(languageCode);
  return std::string(entry != nullptr ? entry->nativeName : languageCode);
}

std::string localeFlag(std::string_view languageCode) {
  const LanguageName* entry = find(languageCode);
  if (entry == nullptr) {
    return std::string(kGlobe);
  }
  std::string flag;
  for (const char letter : entry->region) {
    regex::appendUtf8(flag, kRegionalIndicatorA + static_cast<char32_t>(letter - 'A'));
  }
  return flag;
}

}  // namespace quorvel
