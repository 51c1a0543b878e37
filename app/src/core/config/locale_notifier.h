#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/locale/app_locale.h"
#include "core/logging/app_logger.h"
#include "core/preferences/preferences_store.h"
#include "core/providers/state_notifier.h"

namespace quorvel {

// The user's language choice: a locale, or nothing to follow the device. It starts with the
// choice the boot read in time; without one it follows the device and takes the stored choice
// later, when a slow store delivers it before the user chose. A new choice is shown once its
// texts are loaded (waiting at most kResourceLoadLimit), stored under "app_locale" and recorded
// in the user's account.
//
// Use on the scheduler's thread. Work still under way when the provider lets the notifier go
// changes nothing.
class LocaleNotifier : public StateNotifier<std::optional<AppLocale>>,
                       public std::enable_shared_from_this<LocaleNotifier> {
public:
    // The longest a choice waits for its language's texts before it is shown anyway.
    static constexpr std::chrono::seconds kResourceLoadLimit{6};

    struct Dependencies {
        Scheduler* scheduler = nullptr;
        // The choice the boot read, or nothing.
        std::optional<AppLocale> bootLocale;
        // The stored choice (readPersistedLocale); never fails.
        std::function<Future<std::optional<AppLocale>>()> readPersisted;
        // The store to write the choice to; may fail.
        std::function<Future<std::shared_ptr<PreferencesStore>>()> openStore;
        // Whether a language's texts are ready, and loading them (never fails).
        std::function<bool(std::string_view languageCode)> resourcesLoaded;
        std::function<Future<bool>(std::string_view languageCode)> loadResources;
        // Told after each load that brought a language's texts in anew.
        std::function<void()> resourcesRevised;
        // The device's app language (one of the 24 codes).
        std::function<std::string()> deviceLanguageCode;
        // Records a chosen language in the user's account; best effort.
        std::function<void(const std::string& languageCode)> recordLanguageSetting;
        AppLogger* logger = nullptr;
    };

    // Creates the notifier and starts its background work.
    static std::shared_ptr<LocaleNotifier> create(Dependencies dependencies);

    const std::optional<AppLocale>& locale() const { return state(); }

    // Makes `locale` the user's choice. Completes once the choice is shown and stored (a failed
    // store is logged as "Locale preference not saved"), or at once when a newer choice replaced
    // it meanwhile; never fails.
    Future<void> setLocale(AppLocale locale);

    // The key the choice is stored under.
    static constexpr std::string_view kPreferenceKey = "app_locale";

    // Use create(); public for std::make_shared.
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };
    LocaleNotifier(ConstructionKey, Dependencies dependencies);

private:
    void start();
    // Loads a language's texts unless they are ready; a load that brings them in revises.
    Future<bool> ensureLoaded(const std::string& languageCode);
    void adoptStored(const AppLocale& stored);
    Future<void> applyChoice(AppLocale locale, std::string canonicalCode, std::uint64_t choice);
    Future<void> persist(const std::string& canonicalCode);

    Dependencies deps_;
    bool choiceMade_ = false;
    std::uint64_t latestChoice_ = 0;
};

}  // namespace quorvel
