#include "core/config/theme_mode_notifier.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/config/config_providers.h"
#include "core/config/log_failure.h"

namespace quorvel {

std::shared_ptr<ThemeModeNotifier> ThemeModeNotifier::create(Scheduler& scheduler, OpenStore openStore,
                                                             AppLogger& logger) {
    auto notifier = std::make_shared<ThemeModeNotifier>(ConstructionKey(), scheduler, std::move(openStore), logger);
    notifier->load();
    return notifier;
}

ThemeModeNotifier::ThemeModeNotifier(ConstructionKey, Scheduler& scheduler, OpenStore openStore, AppLogger& logger)
    : StateNotifier(ThemeMode::system), scheduler_(scheduler), openStore_(std::move(openStore)), logger_(logger) {}

std::int64_t ThemeModeNotifier::storedIndex(ThemeMode mode) {
    switch (mode) {
        case ThemeMode::system:
            return 0;
        case ThemeMode::light:
            return 1;
        case ThemeMode::dark:
            return 2;
    }
    return 0;
}

std::optional<ThemeMode> ThemeModeNotifier::modeForIndex(std::int64_t index) {
    switch (index) {
        case 0:
            return ThemeMode::system;
        case 1:
            return ThemeMode::light;
        case 2:
            return ThemeMode::dark;
        default:
            return std::nullopt;
    }
}

void ThemeModeNotifier::load() {
    std::weak_ptr<ThemeModeNotifier> weak = weak_from_this();
    AppLogger* logger = &logger_;
    Future<std::shared_ptr<PreferencesStore>> store;
    try {
        store = openStore_();
    } catch (...) {
        logWarning(*logger, "Theme preference not read", std::current_exception());
        return;
    }
    store
        .then([](const std::shared_ptr<PreferencesStore>& opened) {
            return opened->getInt(std::string(kPreferenceKey)).then([opened](const std::optional<std::int64_t>& index) {
                return index;
            });
        })
        .then([weak](const std::optional<std::int64_t>& index) {
            const auto self = weak.lock();
            if (!self || !self->mounted() || self->changedByUser_ || !index) {
                return;
            }
            if (const std::optional<ThemeMode> mode = modeForIndex(*index)) {
                self->setState(*mode);
            }
        })
        .recover([logger](std::exception_ptr failure) {
            logWarning(*logger, "Theme preference not read", std::move(failure));
        });
}

Future<void> ThemeModeNotifier::setThemeMode(ThemeMode mode) {
    changedByUser_ = true;
    setState(mode);
    AppLogger* logger = &logger_;
    auto warn = [logger](std::exception_ptr failure) {
        logWarning(*logger, "Theme preference not saved", std::move(failure));
    };
    Future<std::shared_ptr<PreferencesStore>> store;
    try {
        store = openStore_();
    } catch (...) {
        warn(std::current_exception());
        return makeReadyFuture(scheduler_);
    }
    const std::int64_t index = storedIndex(mode);
    return store
        .then([index](const std::shared_ptr<PreferencesStore>& opened) {
            return opened->setInt(std::string(kPreferenceKey), index).then([opened] {});
        })
        .recover(warn);
}

std::shared_ptr<ThemeModeNotifier> createThemeModeNotifier(Ref& ref) {
    Scheduler* scheduler = ref.watch(configSchedulerProvider);
    AppLogger* logger = ref.watch(configLoggerProvider);
    const Ref self = ref;
    return ThemeModeNotifier::create(
        *scheduler,
        [self, scheduler] {
            if (!self.mounted()) {
                return makeFailedFuture<std::shared_ptr<PreferencesStore>>(
                    *scheduler, std::logic_error("the theme mode provider was disposed"));
            }
            return openPreferencesStore(self, *scheduler);
        },
        *logger);
}

}  // namespace quorvel
