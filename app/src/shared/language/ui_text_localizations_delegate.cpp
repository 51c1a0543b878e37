#include "shared/language/ui_text_localizations_delegate.h"

#include <algorithm>
#include <exception>

#include "core/logging/app_logger.h"
#include "l10n/app_language.h"
#include "shared/localization/locale_resources.h"
#include "shared/localization/ui_text_registry.h"
#include "shared/localization/ui_text_translations.h"

namespace quorvel {

bool isUiTextLanguageReady(std::string_view locale, const UiTextRegistry& registry) {
  const std::string code = canonicalLanguageCode(locale);
  return code == "en" || registry.isLoaded(code);
}

bool isUiTextLanguageReady(std::string_view locale) {
  return isUiTextLanguageReady(locale, UiTextTranslations::registry());
}

bool UiTextLocalizationsDelegate::isSupported(std::string_view locale) const {
  const std::string code = canonicalLanguageCode(locale);
  return std::find(kAppLanguageCodes.begin(), kAppLanguageCodes.end(), code) !=
         kAppLanguageCodes.end();
}

Future<UiTextLocalizations> UiTextLocalizationsDelegate::load(std::string_view locale,
                                                              Scheduler& scheduler) const {
  return load(locale, scheduler, UiTextTranslations::registry(), AppLogger::shared());
}

Future<UiTextLocalizations> UiTextLocalizationsDelegate::load(std::string_view locale,
                                                              Scheduler& scheduler,
                                                              UiTextRegistry& registry,
                                                              AppLogger& logger) const {
  if (isUiTextLanguageReady(locale, registry)) {
    return makeReadyFuture(scheduler, UiTextLocalizations{});
  }
  // The loads log their own failures; the marker is delivered either way.
  return ensureLocaleResources(canonicalLanguageCode(locale), scheduler, registry, logger)
      .then([](bool) { return UiTextLocalizations{}; })
      .recover([](const std::exception_ptr&) { return UiTextLocalizations{}; });
}

}  // namespace quorvel
