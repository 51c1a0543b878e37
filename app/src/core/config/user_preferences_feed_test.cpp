#include "core/config/user_preferences_feed.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/config/fake_cloud_user_preferences.h"
#include "core/preferences/fake_preferences_store.h"

namespace quorvel {
namespace {

using nlohmann::json;

class UserPreferencesFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        static_cast<void>(store.backing().setBool("show_vaulted", true));
        static_cast<void>(store.backing().setString("documents_view_mode", "grid"));
    }

    UserPreferences deviceValues() const {
        UserPreferences device;
        device.showVaulted = true;
        device.documentsViewMode = "grid";
        return device;
    }

    void start(std::optional<std::string> userId) {
        feed = UserPreferencesFeed::start(scheduler, std::move(userId), cloud, [this] {
            ++localReads;
            return localPreferences(makeReadyFuture(scheduler, storeHandle), scheduler);
        });
        subscription = feed->stream().listen([this](const UserPreferences& value) { received.push_back(value); },
                                             {}, [this] { done = true; });
    }

    ManualScheduler scheduler;
    FakePreferencesStore store{scheduler};
    std::shared_ptr<PreferencesStore> storeHandle{std::shared_ptr<PreferencesStore>(), &store};
    std::shared_ptr<FakeCloudUserPreferences> cloud = std::make_shared<FakeCloudUserPreferences>(scheduler);
    std::shared_ptr<UserPreferencesFeed> feed;
    Subscription subscription;
    std::vector<UserPreferences> received;
    int localReads = 0;
    bool done = false;
};

TEST_F(UserPreferencesFeedTest, SignedOutGivesTheDeviceValuesOnceAndEnds) {
    start(std::nullopt);
    scheduler.runUntilIdle();
    EXPECT_EQ(received, std::vector<UserPreferences>{deviceValues()});
    EXPECT_TRUE(done);
    EXPECT_TRUE(cloud->watchedUsers.empty());
}

TEST_F(UserPreferencesFeedTest, SignedInWithoutDocumentGivesTheDefaults) {
    start("u1");
    cloud->snapshotStream().add(std::nullopt);
    scheduler.runUntilIdle();
    EXPECT_EQ(cloud->watchedUsers, std::vector<std::string>{"u1"});
    EXPECT_EQ(received, std::vector<UserPreferences>{UserPreferences{}});
    EXPECT_EQ(localReads, 0);
    EXPECT_FALSE(done);
}

TEST_F(UserPreferencesFeedTest, SignedInGivesOneValuePerDocumentChange) {
    start("u1");
    cloud->snapshotStream().add(json{{"documents_view_mode", "grid"}});
    cloud->snapshotStream().addError(std::make_exception_ptr(std::runtime_error("[cloud_firestore/unavailable]")));
    cloud->snapshotStream().add(json{{"documents_view_mode", "list"}, {"show_vaulted", true}});
    scheduler.runUntilIdle();
    ASSERT_EQ(received.size(), 2U);
    EXPECT_EQ(received[0].documentsViewMode, "grid");
    EXPECT_TRUE(received[1].showVaulted);

    // The snapshots ending after values came only ends the feed.
    cloud->snapshotStream().close();
    scheduler.runUntilIdle();
    EXPECT_EQ(received.size(), 2U);
    EXPECT_TRUE(done);
    EXPECT_EQ(localReads, 0);
}

TEST_F(UserPreferencesFeedTest, SnapshotsEndingBeforeAnyGiveTheDeviceValues) {
    start("u1");
    cloud->snapshotStream().addError(
        std::make_exception_ptr(std::runtime_error("[cloud_firestore/permission-denied]")));
    cloud->snapshotStream().close();
    scheduler.runUntilIdle();
    EXPECT_EQ(received, std::vector<UserPreferences>{deviceValues()});
    EXPECT_TRUE(done);
}

TEST_F(UserPreferencesFeedTest, UnreadableDeviceStoreGivesTheDefaults) {
    store.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Fail);
    start(std::nullopt);
    scheduler.runUntilIdle();
    EXPECT_EQ(received, std::vector<UserPreferences>{UserPreferences{}});
}

TEST_F(UserPreferencesFeedTest, CancellingStopsListeningToTheCloud) {
    start("u1");
    scheduler.runUntilIdle();
    EXPECT_TRUE(cloud->snapshotStream().hasListeners());
    feed->cancel();
    EXPECT_FALSE(cloud->snapshotStream().hasListeners());
    scheduler.runUntilIdle();
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace quorvel
