#include "shared/localization/ui_text_translations.h"

#include "core/logging/app_logger.h"
#include "shared/localization/ui_text_locale_loaders.h"

namespace quorvel {

std::string UiTextTranslations::translate(std::string_view text, std::string_view code) {
    return registry().translate(text, code);
}

bool UiTextTranslations::isLoaded(std::string_view code) { return registry().isLoaded(code); }

void UiTextTranslations::install(std::string_view code, UiTextLocaleTables tables) {
    registry().install(code, std::move(tables));
}

UiTextRegistry& UiTextTranslations::registry() {
    static UiTextRegistry shared(builtInUiTextLocaleLoaders());
    return shared;
}

Future<bool> loadUiTextLocale(std::string_view code, UiTextLoadErrorHandler onError, Scheduler& scheduler) {
    return UiTextTranslations::registry().load(code, std::move(onError), scheduler);
}

Future<bool> ensureUiTextLocale(std::string_view code, Scheduler& scheduler) {
    return ensureUiTextLocale(UiTextTranslations::registry(), code, scheduler, AppLogger::shared());
}

}  // namespace quorvel
