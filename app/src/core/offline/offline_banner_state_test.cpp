#include "core/offline/offline_banner_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "core/async/manual_scheduler.h"

namespace quorvel::offline {
namespace {

using namespace std::chrono_literals;

class OfflineBannerStateTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    int changes = 0;
    OfflineBannerState state{scheduler, [this] { ++changes; }};

    void goOffline() { state.offlineChanged(false, true); }
    void comeBack() { state.offlineChanged(true, false); }
};

TEST_F(OfflineBannerStateTest, FirstValueWithoutPreviousCountsAsComingFromOnline) {
    state.offlineChanged(std::nullopt, false);
    EXPECT_EQ(state.strip(), OfflineStrip::none);
    EXPECT_FALSE(state.content().has_value());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(scheduler.pendingCount(), 0U);

    OfflineBannerState fresh(scheduler);
    fresh.offlineChanged(std::nullopt, true);
    EXPECT_EQ(fresh.strip(), OfflineStrip::offline);
}

TEST_F(OfflineBannerStateTest, BackOnlineShowsForThreeSecondsThenNothing) {
    goOffline();
    comeBack();
    ASSERT_EQ(state.strip(), OfflineStrip::backOnline);
    EXPECT_TRUE(state.showBackOnline());
    EXPECT_EQ(state.content()->title, "Back online");
    EXPECT_EQ(state.content()->icon, shell::BannerIcon::backOnline);

    scheduler.advance(OfflineBannerState::kBackOnlineDuration - 1ms);
    EXPECT_EQ(state.strip(), OfflineStrip::backOnline);
    const int before = changes;
    scheduler.advance(1ms);
    EXPECT_EQ(state.strip(), OfflineStrip::none);
    EXPECT_FALSE(state.showBackOnline());
    EXPECT_EQ(changes, before + 1);
}

TEST_F(OfflineBannerStateTest, DroppingAgainWithinTheSecondsShowsOfflineAtOnceAndStopsTheTimer) {
    goOffline();
    comeBack();
    scheduler.advance(1s);
    goOffline();
    EXPECT_EQ(state.strip(), OfflineStrip::offline);
    EXPECT_FALSE(state.showBackOnline());
    EXPECT_EQ(scheduler.pendingCount(), 0U);

    // A second return restarts the full three seconds.
    scheduler.advance(1s);
    comeBack();
    scheduler.advance(2500ms);
    EXPECT_EQ(state.strip(), OfflineStrip::backOnline);
    scheduler.advance(500ms);
    EXPECT_EQ(state.strip(), OfflineStrip::none);
}

TEST_F(OfflineBannerStateTest, DetailFollowsThePendingCount) {
    struct Row {
        std::optional<std::size_t> count;
        const char* detail;
    };
    const Row rows[] = {{std::nullopt, "Changes will sync when you reconnect"},
                        {0, "Changes will sync when you reconnect"},
                        {1, "1 change waiting to sync"},
                        {2, "2 changes waiting to sync"},
                        {1200, "1200 changes waiting to sync"}};
    goOffline();
    for (const Row& row : rows) {
        state.setPendingCount(row.count);
        const auto content = state.content();
        ASSERT_TRUE(content.has_value());
        EXPECT_EQ(content->title, "You are offline");
        EXPECT_EQ(content->icon, shell::BannerIcon::offline);
        EXPECT_EQ(content->detail, row.detail) << (row.count ? std::to_string(*row.count) : "none");
    }
}

TEST_F(OfflineBannerStateTest, CountChangesOnlineDoNotRedraw) {
    state.setPendingCount(4);
    EXPECT_EQ(changes, 0);
    goOffline();
    const int before = changes;
    state.setPendingCount(5);
    EXPECT_EQ(changes, before + 1);
}

TEST_F(OfflineBannerStateTest, GoingAwayCancelsTheTimer) {
    auto banner = std::make_unique<OfflineBannerState>(scheduler);
    banner->offlineChanged(false, true);
    banner->offlineChanged(true, false);
    ASSERT_EQ(scheduler.pendingCount(), 1U);
    banner.reset();
    EXPECT_EQ(scheduler.pendingCount(), 0U);
    scheduler.runAll();  // nothing left that could touch the destroyed state
}

}  // namespace
}  // namespace quorvel::offline
