#include "shared/language/language_picker_model.h"

#include "l10n/app_language.h"
#include "shared/language/language_names.h"
#include "shared/localization/ui_text.h"

namespace quorvel {

std::string languageButtonCode(const std::optional<std::string>& localeState,
                               std::string_view scopeLanguage) {
  return canonicalLanguageCode(localeState ? std::string_view(*localeState) : scopeLanguage);
}

LanguageButtonContent languageButtonContent(const std::optional<std::string>& localeState,
                                            std::string_view scopeLanguage, bool compact) {
  const std::string code = languageButtonCode(localeState, scopeLanguage);
  LanguageButtonContent content;
  content.flag = localeFlag(code);
  content.accessibleValue = localeDisplayName(code);
  if (!compact) {
    content.name = content.accessibleValue;
  }
  content.accessibleName = uiText(kChangeLanguageText, canonicalLanguageCode(scopeLanguage));
  return content;
}

std::vector<LanguagePickerRow> languagePickerRows(const std::optional<std::string>& localeState) {
  const std::optional<std::string> current =
      localeState ? std::optional(canonicalLanguageCode(*localeState)) : std::nullopt;
  std::vector<LanguagePickerRow> rows;
  rows.reserve(kLanguagePickerCodes.size());
  for (const std::string_view code : kLanguagePickerCodes) {
    rows.push_back({std::string(code), localeDisplayName(code), localeFlag(code),
                    current.has_value() && *current == code});
  }
  return rows;
}

}  // namespace quorvel
