#include "core/config/user_preferences_feed.h"

#include <exception>
#include <utility>

#include "core/async/subscription.h"
#include "core/async/task.h"

namespace quorvel {

struct UserPreferencesFeed::State {
    explicit State(Scheduler& s, LocalReader local) : scheduler(s), controller(s), readLocal(std::move(local)) {}

    void emitLocalAndEnd(const std::weak_ptr<State>& weak) {
        Future<UserPreferences> local;
        try {
            local = readLocal();
        } catch (...) {
            local = makeReadyFuture(scheduler, UserPreferences{});
        }
        local.recover([](std::exception_ptr) { return UserPreferences{}; })
            .then([weak](const UserPreferences& preferences) {
                if (const auto state = weak.lock(); state && !state->controller.isClosed()) {
                    state->controller.add(preferences);
                    state->controller.close();
                }
            });
    }

    Scheduler& scheduler;
    StreamController<UserPreferences> controller;
    LocalReader readLocal;
    Subscription snapshots;
    bool sawSnapshot = false;
};

namespace {

Task<UserPreferences> readLocalPreferences(Future<std::shared_ptr<PreferencesStore>> opening) {
    const std::shared_ptr<PreferencesStore> store = co_await opening;
    UserPreferences preferences;
    if (const std::optional<bool> showVaulted = co_await store->getBool(UserPreferences::kShowVaultedKey)) {
        preferences.showVaulted = *showVaulted;
    }
    if (std::optional<std::string> viewMode = co_await store->getString(UserPreferences::kDocumentsViewModeKey)) {
        preferences.documentsViewMode = std::move(*viewMode);
    }
    if (std::optional<std::string> sortOrder = co_await store->getString(UserPreferences::kDefaultSortOrderKey)) {
        preferences.defaultSortOrder = std::move(*sortOrder);
    }
    co_return preferences;
}

}  // namespace

Future<UserPreferences> localPreferences(Future<std::shared_ptr<PreferencesStore>> store, Scheduler& scheduler) {
    return readLocalPreferences(std::move(store)).start(scheduler).recover([](std::exception_ptr) {
        return UserPreferences{};
    });
}

std::shared_ptr<UserPreferencesFeed> UserPreferencesFeed::start(Scheduler& scheduler,
                                                                std::optional<std::string> userId,
                                                                std::shared_ptr<CloudUserPreferencesPort> cloud,
                                                                LocalReader readLocal) {
    auto state = std::make_shared<State>(scheduler, std::move(readLocal));
    std::weak_ptr<State> weak = state;
    auto feed = std::make_shared<UserPreferencesFeed>(state);
    if (!userId || !cloud) {
        state->emitLocalAndEnd(weak);
        return feed;
    }
    state->snapshots = cloud->snapshots(*userId).listen(
        [weak](const std::optional<nlohmann::json>& data) {
            if (const auto locked = weak.lock(); locked && !locked->controller.isClosed()) {
                locked->sawSnapshot = true;
                locked->controller.add(data ? UserPreferences::fromFirestore(*data) : UserPreferences{});
            }
        },
        [](std::exception_ptr) {
            // The cloud listener's errors are dropped: preferences never fail.
        },
        [weak] {
            const auto locked = weak.lock();
            if (!locked || locked->controller.isClosed()) {
                return;
            }
            if (locked->sawSnapshot) {
                locked->controller.close();
            } else {
                locked->emitLocalAndEnd(weak);
            }
        });
    return feed;
}

UserPreferencesFeed::UserPreferencesFeed(std::shared_ptr<State> state) : state_(std::move(state)) {}

UserPreferencesFeed::~UserPreferencesFeed() { cancel(); }

Stream<UserPreferences> UserPreferencesFeed::stream() const { return state_->controller.stream(); }

void UserPreferencesFeed::cancel() {
    state_->snapshots.cancel();
    if (!state_->controller.isClosed()) {
        state_->controller.close();
    }
}

}  // namespace quorvel
