#include "core/locale/persisted_locale.h"

#include <exception>
#include <string>
#include <utility>

#include "core/locale/locale_selection.h"
#include "shared/localization/locale_resources.h"

namespace quorvel {

Future<std::optional<AppLocale>> readPersistedLocale(PreferencesStore& store, Scheduler& scheduler,
                                                     LocaleResourceLoader loadResources) {
    Future<std::optional<std::string>> stored;
    try {
        stored = store.getString(std::string(kAppLocalePreferenceKey));
    } catch (...) {
        return makeReadyFuture(scheduler, std::optional<AppLocale>());
    }
    return stored
        .then([loadResources = std::move(loadResources)](const std::optional<std::string>& text) {
            const std::optional<std::string> code = appLanguageForTag(text);
            if (!code) {
                return std::optional<AppLocale>();
            }
            // Warms the texts up; the caller does not wait, and the loader logs its own failures.
            try {
                static_cast<void>(loadResources(*code));
            } catch (...) {
            }
            return std::optional<AppLocale>(AppLocale{*code});
        })
        .recover([](std::exception_ptr) { return std::optional<AppLocale>(); });
}

Future<std::optional<AppLocale>> readPersistedLocale(PreferencesStore& store, Scheduler& scheduler) {
    return readPersistedLocale(store, scheduler, [&scheduler](std::string_view code) {
        return ensureLocaleResources(code, scheduler);
    });
}

}  // namespace quorvel
