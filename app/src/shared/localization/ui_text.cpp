#include "shared/localization/ui_text.h"

#include "shared/localization/ui_text_translations.h"
#include "shared/localization/upper_case.h"

namespace quorvel {

std::string UiText::resolvedText(std::string_view languageCode) const { return uiText(text, languageCode); }

std::string uiText(std::string_view text, std::string_view languageCode) {
    return UiTextTranslations::translate(text, languageCode);
}

std::string uiTextUpper(std::string_view text, std::string_view languageCode) {
    return upperCaseFor(uiText(text, languageCode), languageCode);
}

}  // namespace quorvel
