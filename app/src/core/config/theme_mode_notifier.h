#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/logging/app_logger.h"
#include "core/preferences/preferences_store.h"
#include "core/providers/notifier_provider.h"
#include "core/providers/state_notifier.h"
#include "shared/styles/brightness.h"

namespace quorvel {

// The theme mode of the root application: system until the stored mode arrives, which then
// applies unless the user changed the mode meanwhile. Stored as an integer under "theme_mode":
// 0 system, 1 light, 2 dark; other values are ignored.
//
// Use on the scheduler's thread.
class ThemeModeNotifier : public StateNotifier<ThemeMode>, public std::enable_shared_from_this<ThemeModeNotifier> {
public:
    static constexpr std::string_view kPreferenceKey = "theme_mode";

    using OpenStore = std::function<Future<std::shared_ptr<PreferencesStore>>()>;

    // Creates the notifier (state: system) and starts reading the stored mode; a failed read
    // logs the warning "Theme preference not read". `scheduler` and `logger` must outlive it.
    static std::shared_ptr<ThemeModeNotifier> create(Scheduler& scheduler, OpenStore openStore, AppLogger& logger);

    ThemeMode mode() const { return state(); }

    // Applies `mode` at once, then stores its index; completes when stored. A failed store logs
    // the warning "Theme preference not saved". Never fails.
    Future<void> setThemeMode(ThemeMode mode);

    // The stored index of a mode, and the mode of a stored index (nothing for other values).
    static std::int64_t storedIndex(ThemeMode mode);
    static std::optional<ThemeMode> modeForIndex(std::int64_t index);

    // Use create(); public for std::make_shared.
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };
    ThemeModeNotifier(ConstructionKey, Scheduler& scheduler, OpenStore openStore, AppLogger& logger);

private:
    void load();

    Scheduler& scheduler_;
    OpenStore openStore_;
    AppLogger& logger_;
    bool changedByUser_ = false;
};

// The theme mode provider of the root application.
std::shared_ptr<ThemeModeNotifier> createThemeModeNotifier(Ref& ref);
inline const auto themeModeProvider =
    StateNotifierProvider<ThemeModeNotifier>("themeModeProvider", createThemeModeNotifier);

}  // namespace quorvel
