#include "core/config/user_preferences_providers.h"

#include <exception>
#include <utility>
#include <variant>

#include "core/config/config_providers.h"
#include "shared/services/safe_firebase_auth.h"

namespace quorvel {

UserPreferencesSources defaultUserPreferencesSources(Ref&) {
    return UserPreferencesSources{
        []() -> std::optional<std::string> {
            if (std::optional<cloud::AuthUser> user = SafeFirebaseAuth::currentUser()) {
                return std::move(user->uid);
            }
            return std::nullopt;
        },
        nullptr,
    };
}

Stream<UserPreferences> userPreferences(Ref& ref) {
    Scheduler* scheduler = ref.watch(configSchedulerProvider);
    const UserPreferencesSources sources = ref.watch(userPreferencesSourcesProvider);
    const Ref self = ref;
    std::optional<std::string> userId = sources.signedInUserId ? sources.signedInUserId() : std::nullopt;
    auto readLocal = [self, scheduler] {
        if (!self.mounted()) {
            return makeReadyFuture(*scheduler, UserPreferences{});
        }
        return localPreferences(openPreferencesStore(self, *scheduler), *scheduler);
    };
    std::shared_ptr<UserPreferencesFeed> feed =
        UserPreferencesFeed::start(*scheduler, std::move(userId), sources.cloud, std::move(readLocal));
    ref.onDispose([feed] { feed->cancel(); });
    return feed->stream();
}

UserPreferences UserPreferencesNotifier::build() {
    const AsyncValue<UserPreferences> current = ref().watch(userPreferencesProvider);
    const UserPreferences* value = current.valueOrNull();
    return value != nullptr ? *value : UserPreferences{};
}

Future<void> UserPreferencesNotifier::setShowVaulted(bool showVaulted) {
    UserPreferences next = state();
    next.showVaulted = showVaulted;
    return store(std::move(next), UserPreferences::kShowVaultedKey, showVaulted);
}

Future<void> UserPreferencesNotifier::setDocumentsViewMode(std::string viewMode) {
    UserPreferences next = state();
    next.documentsViewMode = viewMode;
    return store(std::move(next), UserPreferences::kDocumentsViewModeKey, std::move(viewMode));
}

Future<void> UserPreferencesNotifier::setDefaultSortOrder(std::string sortOrder) {
    UserPreferences next = state();
    next.defaultSortOrder = sortOrder;
    return store(std::move(next), UserPreferences::kDefaultSortOrderKey, std::move(sortOrder));
}

Future<void> UserPreferencesNotifier::store(UserPreferences next, const char* key, PreferenceValue value) {
    setState(std::move(next));
    Scheduler& scheduler = *ref().read(configSchedulerProvider);
    const UserPreferencesSources sources = ref().read(userPreferencesSourcesProvider);
    try {
        const std::optional<std::string> userId =
            sources.signedInUserId ? sources.signedInUserId() : std::optional<std::string>();
        if (userId && sources.cloud) {
            nlohmann::json fields = nlohmann::json::object();
            std::visit([&fields, key](const auto& field) { fields[key] = field; }, value);
            return sources.cloud->save(*userId, fields);
        }
        return openPreferencesStore(ref(), scheduler)
            .then([key = std::string(key), value = std::move(value)](const std::shared_ptr<PreferencesStore>& opened) {
                return opened->set(key, value).then([opened] {});
            });
    } catch (...) {
        return makeFailedFuture<void>(scheduler, std::current_exception());
    }
}

}  // namespace quorvel
