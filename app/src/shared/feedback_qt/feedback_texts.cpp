#include "shared/feedback_qt/feedback_texts.h"

#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "shared/localization/ui_text_translations.h"

namespace quorvel::feedback {

QString uiText(std::string_view english) {
    return QString::fromStdString(UiTextTranslations::translate(english, currentLanguageCode()));
}

QString catalogText(std::string_view key) { return QString::fromStdString(currentAppLocalizations().text(key)); }

QString catalogPlural(std::string_view key, std::int64_t count) {
    return QString::fromStdString(currentAppLocalizations().format(key, MessageArgs{{"count", count}}));
}

QString reviewText(const ReviewText& text) {
    return text.isCatalogKey ? catalogText(text.text) : uiText(text.text);
}

}  // namespace quorvel::feedback
