#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The supported locales of the root application, in its order: English first.
inline constexpr std::array<std::string_view, 24> kLanguagePickerCodes{
    "en", "ar", "cs", "da", "de", "es", "fi", "fr", "hi", "id", "it", "ja",
    "ko", "nb", "nl", "pl", "pt", "ru", "sv", "th", "tr", "uk", "vi", "zh"};

// Inline English texts, translated at display time.
inline constexpr std::string_view kChangeLanguageText = "Change language";
inline constexpr std::string_view kChooseLanguageText = "Choose your language";
inline constexpr std::string_view kLanguageNoteText =
    "This applies to the whole app and is remembered on this device, even after you sign out.";

inline constexpr std::uint32_t kLanguageSheetDarkCard = 0xFF1E293B;
inline constexpr std::uint32_t kLanguageSheetLightCard = 0xFFFFFFFF;
// Distance of the full button from the top and right edges of the sign-in screens.
inline constexpr int kLanguageButtonEdgeInset = 8;
inline constexpr int kLanguageButtonNameWeight = 600;
inline constexpr int kLanguageSheetTitleWeight = 700;
inline constexpr int kLanguageRowFontSize = 16;
inline constexpr int kLanguageRowCurrentWeight = 700;
inline constexpr int kLanguageRowOtherWeight = 500;

// The application's locale state as the picker sees it. The wiring to the app's locale notifier
// implements it; the picker never waits on setLocale.
class LocaleChoice {
 public:
  virtual ~LocaleChoice() = default;
  // The chosen locale, or nothing while the app follows the device language.
  [[nodiscard]] virtual std::optional<std::string> locale() const = 0;
  // The language in effect where the control stands (the nearest localisation scope's).
  [[nodiscard]] virtual std::string scopeLanguage() const = 0;
  // Starts switching the app to the language; returns at once.
  virtual void setLocale(std::string languageCode) = 0;
};

// The language the button names: the chosen one, else the one in effect, canonical.
[[nodiscard]] std::string languageButtonCode(const std::optional<std::string>& localeState,
                                             std::string_view scopeLanguage);

struct LanguageButtonContent {
  std::string flag;
  std::optional<std::string> name;  // nothing in compact form
  std::string accessibleName;       // "Change language", translated
  std::string accessibleValue;      // the native name, also in compact form
};

[[nodiscard]] LanguageButtonContent languageButtonContent(
    const std::optional<std::string>& localeState, std::string_view scopeLanguage, bool compact);

struct LanguagePickerRow {
  std::string code;
  std::string nativeName;
  std::string flag;
  bool current = false;
};

// The sheet's 24 rows. Only an explicit choice marks a row: while the app follows the device
// language none is current.
[[nodiscard]] std::vector<LanguagePickerRow> languagePickerRows(
    const std::optional<std::string>& localeState);

}  // namespace quorvel
