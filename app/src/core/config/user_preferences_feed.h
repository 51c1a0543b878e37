#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "core/config/user_preferences.h"
#include "core/preferences/preferences_store.h"

namespace quorvel {

// The user's preferences document in the cloud ("users/<uid>/preferences/ui"). The cloud
// backend adapter implements it.
class CloudUserPreferencesPort {
public:
    virtual ~CloudUserPreferencesPort() = default;

    // Every snapshot of the document: its fields, or nothing when it does not exist or holds no
    // data. A failing listener sends error events; the stream may end.
    virtual Stream<std::optional<nlohmann::json>> snapshots(const std::string& userId) = 0;
    // Writes the given fields into the document, keeping the others.
    virtual Future<void> save(const std::string& userId, const nlohmann::json& fields) = 0;
};

// The preferences kept on this device: "show_vaulted", "documents_view_mode" and
// "default_sort_order", each defaulting when absent; all defaults when the store cannot be
// opened or read. Never fails.
Future<UserPreferences> localPreferences(Future<std::shared_ptr<PreferencesStore>> store, Scheduler& scheduler);

// The preferences as they change, from the cloud while a user is signed in, else from the
// device. Destroying the feed ends it: the cloud listener is cancelled and the stream closes.
class UserPreferencesFeed {
public:
    using LocalReader = std::function<Future<UserPreferences>()>;

    // Without a user (or without a cloud port) the stream carries the device's preferences once
    // and ends. With one it carries, per snapshot, the document's preferences or the defaults
    // when there is no document; listener errors are dropped; when the snapshots end before
    // the first one arrived, the device's preferences follow once, then the stream ends.
    // Events arrive through the scheduler, so a listener that starts right after this call
    // sees them all.
    static std::shared_ptr<UserPreferencesFeed> start(Scheduler& scheduler, std::optional<std::string> userId,
                                                      std::shared_ptr<CloudUserPreferencesPort> cloud,
                                                      LocalReader readLocal);
    ~UserPreferencesFeed();
    UserPreferencesFeed(const UserPreferencesFeed&) = delete;
    UserPreferencesFeed& operator=(const UserPreferencesFeed&) = delete;

    Stream<UserPreferences> stream() const;
    void cancel();

    struct State;
    // For start() only.
    explicit UserPreferencesFeed(std::shared_ptr<State> state);

private:
    std::shared_ptr<State> state_;
};

}  // namespace quorvel
