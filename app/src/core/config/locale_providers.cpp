#include "core/config/locale_providers.h"

#include <exception>
#include <string>
#include <utility>

#include "core/account_language/account_language_service_provider.h"
#include "core/config/config_providers.h"
#include "core/failures/swallowed_failure.h"
#include "core/locale/locale_selection.h"
#include "core/locale/persisted_locale.h"
#include "shared/localization/locale_resources.h"
#include "shared/localization/ui_text_registry.h"
#include "shared/localization/ui_text_translations.h"

namespace quorvel {

LocaleResources appLocaleResources(Ref& ref) {
    Scheduler* scheduler = ref.watch(configSchedulerProvider);
    return LocaleResources{
        [](std::string_view code) { return UiTextTranslations::registry().isLoaded(code); },
        [scheduler](std::string_view code) { return ensureLocaleResources(code, *scheduler); },
    };
}

std::shared_ptr<LocaleNotifier> createLocaleNotifier(Ref& ref) {
    Scheduler* scheduler = ref.watch(configSchedulerProvider);
    const LocaleResources resources = ref.watch(localeResourcesProvider);
    const std::vector<std::string> deviceLocales = ref.watch(deviceLocalesProvider);
    const Ref self = ref;

    LocaleNotifier::Dependencies deps;
    deps.scheduler = scheduler;
    deps.bootLocale = ref.watch(bootstrapLocaleProvider);
    deps.logger = ref.watch(configLoggerProvider);
    deps.resourcesLoaded = resources.isLoaded;
    deps.loadResources = resources.load;
    deps.deviceLanguageCode = [deviceLocales] { return effectiveLocaleCode(std::nullopt, deviceLocales); };
    deps.openStore = [self, scheduler] {
        if (!self.mounted()) {
            return makeFailedFuture<std::shared_ptr<PreferencesStore>>(
                *scheduler, std::logic_error("the locale provider was disposed"));
        }
        return openPreferencesStore(self, *scheduler);
    };
    deps.readPersisted = [openStore = deps.openStore, scheduler, load = resources.load] {
        return openStore()
            .then([scheduler, load](const std::shared_ptr<PreferencesStore>& store) {
                return readPersistedLocale(*store, *scheduler, load).then(
                    [store](const std::optional<AppLocale>& locale) { return locale; });
            })
            .recover([](std::exception_ptr) { return std::optional<AppLocale>(); });
    };
    deps.resourcesRevised = [self] {
        if (self.mounted()) {
            self.read(localeResourcesRevisionProvider.notifier())->update([](int revision) { return revision + 1; });
        }
    };
    deps.recordLanguageSetting = [self](const std::string& code) {
        if (!self.mounted()) {
            return;
        }
        try {
            static_cast<void>(self.read(account_language::accountLanguageServiceProvider)->recordLanguageSetting(code));
        } catch (...) {
            reportSwallowedFailure("localeNotifier.recordLanguageSetting", std::current_exception());
        }
    };
    return LocaleNotifier::create(std::move(deps));
}

}  // namespace quorvel
