#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/stream.h"
#include "core/config/user_preferences_feed.h"

namespace quorvel {

// Test double of the cloud preferences document: the test sends snapshots, errors and the end
// of the snapshot stream, and reads what was saved.
class FakeCloudUserPreferences final : public CloudUserPreferencesPort {
public:
    explicit FakeCloudUserPreferences(Scheduler& scheduler) : scheduler_(scheduler) {}

    Stream<std::optional<nlohmann::json>> snapshots(const std::string& userId) override {
        watchedUsers.push_back(userId);
        controller_ = std::make_unique<StreamController<std::optional<nlohmann::json>>>(scheduler_);
        return controller_->stream();
    }

    Future<void> save(const std::string& userId, const nlohmann::json& fields) override {
        saved.push_back({userId, fields});
        return makeReadyFuture(scheduler_);
    }

    // The latest snapshot stream.
    StreamController<std::optional<nlohmann::json>>& snapshotStream() { return *controller_; }

    std::vector<std::string> watchedUsers;
    std::vector<std::pair<std::string, nlohmann::json>> saved;

private:
    Scheduler& scheduler_;
    std::unique_ptr<StreamController<std::optional<nlohmann::json>>> controller_;
};

}  // namespace quorvel
