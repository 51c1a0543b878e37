#include "shared/localization/locale_resources.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/async/when_all.h"
#include "core/logging/app_logger.h"
#include "shared/localization/ui_text_registry.h"
#include "shared/localization/ui_text_translations.h"

namespace quorvel {

namespace {

bool isSupported(std::string_view languageCode) {
    return std::find(kAppLanguageCodes.begin(), kAppLanguageCodes.end(), languageCode) != kAppLanguageCodes.end();
}

}  // namespace

Future<bool> ensureLocaleResources(std::string_view languageCode, Scheduler& scheduler) {
    return ensureLocaleResources(languageCode, scheduler, UiTextTranslations::registry(), AppLogger::shared());
}

Future<bool> ensureLocaleResources(std::string_view languageCode, Scheduler& scheduler, UiTextRegistry& registry,
                                   AppLogger& logger) {
    const bool supported = isSupported(languageCode);
    Future<bool> tables = ensureUiTextLocale(registry, languageCode, scheduler, logger);
    // Nothing to load for an unsupported language: its catalog part is ready.
    Future<bool> catalog =
        ensureAppLocalizations(languageCode, scheduler)
            .then([supported](const AppLocalizations* found) { return found != nullptr || !supported; })
            .recover([&logger](std::exception_ptr error) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    logger.error("Message catalog could not be read", e);
                } catch (...) {
                    logger.error("Message catalog could not be read");
                }
                return false;
            });
    return whenAll(scheduler, std::vector<Future<bool>>{tables, catalog}).then([](const std::vector<bool>& ready) {
        return std::all_of(ready.begin(), ready.end(), [](bool value) { return value; });
    });
}

Future<const AppLocalizations*> ensureAppLocalizations(std::string_view languageCode, Scheduler& scheduler) {
    auto promise = std::make_shared<Promise<const AppLocalizations*>>(scheduler);
    Future<const AppLocalizations*> future = promise->future();
    scheduler.post([promise, code = std::string(languageCode)] {
        try {
            promise->setValue(isSupported(code) ? &lookupAppLocalizations(code) : nullptr);
        } catch (...) {
            promise->setException(std::current_exception());
        }
    });
    return future;
}

const AppLocalizations& l10n(std::optional<std::string_view> hostLanguageCode) {
    if (hostLanguageCode && isSupported(canonicalLanguageCode(*hostLanguageCode))) {
        return lookupAppLocalizations(*hostLanguageCode);
    }
    return lookupAppLocalizations("en");
}

const AppLocalizations& lookupAppLocalizationsSync(std::string_view languageCode) {
    return lookupAppLocalizations(languageCode);
}

}  // namespace quorvel
