#include "core/config/locale_notifier.h"

#include <exception>
#include <utility>

#include "core/config/log_failure.h"
#include "core/locale/locale_selection.h"
#include "core/locale/persisted_locale.h"
#include "l10n/app_language.h"

namespace quorvel {

namespace {

// The code a choice is stored under: canonical ("he" for "iw"), as given when that says nothing.
std::string canonicalCodeOf(const AppLocale& locale) {
    std::string canonical = canonicalLanguageCode(locale.languageCode);
    return canonical.empty() ? locale.languageCode : canonical;
}

}  // namespace

static_assert(LocaleNotifier::kPreferenceKey == kAppLocalePreferenceKey);

std::shared_ptr<LocaleNotifier> LocaleNotifier::create(Dependencies dependencies) {
    auto notifier = std::make_shared<LocaleNotifier>(ConstructionKey(), std::move(dependencies));
    notifier->start();
    return notifier;
}

LocaleNotifier::LocaleNotifier(ConstructionKey, Dependencies dependencies)
    : StateNotifier(dependencies.bootLocale), deps_(std::move(dependencies)) {}

void LocaleNotifier::start() {
    if (deps_.bootLocale) {
        choiceMade_ = true;
        static_cast<void>(ensureLoaded(canonicalCodeOf(*deps_.bootLocale)));
        return;
    }
    static_cast<void>(ensureLoaded(deps_.deviceLanguageCode()));
    std::weak_ptr<LocaleNotifier> weak = weak_from_this();
    deps_.readPersisted().then([weak](const std::optional<AppLocale>& stored) {
        const auto self = weak.lock();
        if (stored && self) {
            self->adoptStored(*stored);
        }
    });
}

void LocaleNotifier::adoptStored(const AppLocale& stored) {
    if (!mounted() || choiceMade_) {
        return;
    }
    std::weak_ptr<LocaleNotifier> weak = weak_from_this();
    ensureLoaded(canonicalCodeOf(stored))
        .timeout(kResourceLoadLimit, false)
        .then([weak, stored](bool) {
            const auto self = weak.lock();
            if (self && self->mounted() && !self->choiceMade_) {
                self->setState(stored);
            }
        });
}

Future<bool> LocaleNotifier::ensureLoaded(const std::string& languageCode) {
    if (deps_.resourcesLoaded(languageCode)) {
        return makeReadyFuture(*deps_.scheduler, true);
    }
    Future<bool> load = deps_.loadResources(languageCode);
    load.then([revised = deps_.resourcesRevised](bool loaded) {
        if (loaded && revised) {
            revised();
        }
    });
    return load;
}

Future<void> LocaleNotifier::setLocale(AppLocale locale) {
    choiceMade_ = true;
    const std::uint64_t choice = ++latestChoice_;
    std::string canonical = canonicalCodeOf(locale);
    if (deps_.resourcesLoaded(canonical)) {
        return applyChoice(std::move(locale), std::move(canonical), choice);
    }
    std::weak_ptr<LocaleNotifier> weak = weak_from_this();
    Scheduler* scheduler = deps_.scheduler;
    return ensureLoaded(canonical)
        .timeout(kResourceLoadLimit, false)
        .then([weak, scheduler, locale = std::move(locale), canonical, choice](bool) -> Future<void> {
            const auto self = weak.lock();
            if (!self) {
                return makeReadyFuture(*scheduler);
            }
            return self->applyChoice(locale, canonical, choice);
        });
}

Future<void> LocaleNotifier::applyChoice(AppLocale locale, std::string canonicalCode, std::uint64_t choice) {
    // A newer choice stores and records itself; this one must not overwrite it.
    if (!mounted() || choice != latestChoice_) {
        return makeReadyFuture(*deps_.scheduler);
    }
    setState(std::move(locale));
    Future<void> stored = persist(canonicalCode);
    if (deps_.recordLanguageSetting) {
        deps_.recordLanguageSetting(canonicalCode);
    }
    return stored;
}

Future<void> LocaleNotifier::persist(const std::string& canonicalCode) {
    AppLogger* logger = deps_.logger;
    auto warn = [logger](std::exception_ptr failure) { logWarning(*logger, "Locale preference not saved", failure); };
    Future<std::shared_ptr<PreferencesStore>> store;
    try {
        store = deps_.openStore();
    } catch (...) {
        warn(std::current_exception());
        return makeReadyFuture(*deps_.scheduler);
    }
    return store
        .then([canonicalCode](const std::shared_ptr<PreferencesStore>& opened) {
            // The store stays alive until its answer arrived.
            return opened->setString(std::string(kPreferenceKey), canonicalCode).then([opened] {});
        })
        .recover(warn);
}

}  // namespace quorvel
