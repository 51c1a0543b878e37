#include "core/preferences/fake_preferences_store.h"

#include "core/async/manual_scheduler.h"
#include "core/preferences/preferences_errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

namespace quorvel {
namespace {

using namespace std::chrono_literals;

class FakePreferencesStoreTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    FakePreferencesStore store{scheduler};
};

TEST_F(FakePreferencesStoreTest, SucceedsLikeTheInMemoryStoreByDefault) {
    (void)store.setString("k", "v");
    EXPECT_EQ(store.getString("k").value(), "v");
    EXPECT_EQ(store.callCount(PreferencesOperation::Set), 1U);
    EXPECT_EQ(store.callCount(PreferencesOperation::Get), 1U);
}

TEST_F(FakePreferencesStoreTest, HungReadLetsTheCallerTimeOutOnVirtualTime) {
    (void)store.setString("theme", "dark");
    store.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Hang);

    Future<std::optional<std::string>> theme = store.getString("theme").timeout(5s, std::optional<std::string>("light"));
    scheduler.advance(4999ms);
    EXPECT_FALSE(theme.isReady());
    scheduler.advance(1ms);
    EXPECT_EQ(theme.value(), "light");

    // Released later, the hung call still answers its own future, which the time-out ignored.
    Future<std::optional<std::string>> direct = store.getString("theme");
    EXPECT_EQ(store.hungCount(), 2U);
    EXPECT_EQ(store.releaseHung(), 2U);
    scheduler.runUntilIdle();
    EXPECT_EQ(direct.value(), "dark");
    EXPECT_EQ(theme.value(), "light");
}

TEST_F(FakePreferencesStoreTest, HungWritesApplyWhenReleased) {
    store.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Hang);
    Future<void> written = store.setInt("n", 7);
    EXPECT_FALSE(store.backing().values().contains("n"));
    EXPECT_EQ(store.releaseHung(), 1U);
    EXPECT_TRUE(written.hasValue());
    EXPECT_EQ(store.getInt("n").value(), 7);
}

TEST_F(FakePreferencesStoreTest, FailingOperationsTouchNothing) {
    store.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Fail);
    EXPECT_THROW(store.setBool("b", true).value(), PreferencesStoreError);
    EXPECT_FALSE(store.containsKey("b").value());

    store.setAllBehaviours(FakeBehaviour::Fail);
    store.setFailure(std::make_exception_ptr(std::runtime_error("disk gone")));
    EXPECT_THROW((void)store.keys().value(), std::runtime_error);
    EXPECT_THROW((void)store.getStringList("x").value(), std::runtime_error);
}

TEST_F(FakePreferencesStoreTest, HungCallsBreakWhenTheFakeGoesAway) {
    Future<bool> pending;
    {
        FakePreferencesStore local(scheduler);
        local.setBehaviour(PreferencesOperation::ContainsKey, FakeBehaviour::Hang);
        pending = local.containsKey("k");
    }
    EXPECT_THROW((void)pending.value(), BrokenPromise);
}

}  // namespace
}  // namespace quorvel
