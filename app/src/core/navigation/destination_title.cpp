#include "core/navigation/destination_title.h"

#include "shared/localization/ui_text_translations.h"

namespace quorvel::navigation {

std::string destinationTitle(const AppDestination& destination, std::string_view languageCode) {
    return UiTextTranslations::translate(destination.title, languageCode);
}

}  // namespace quorvel::navigation
