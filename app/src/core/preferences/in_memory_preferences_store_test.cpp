#include "core/preferences/in_memory_preferences_store.h"

#include "core/async/manual_scheduler.h"
#include "core/preferences/preferences_errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;

class InMemoryPreferencesStoreTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    InMemoryPreferencesStore store{scheduler};
};

TEST_F(InMemoryPreferencesStoreTest, TypedValuesRoundTripWithReadyFutures) {
    // Every answer is ready at once, without running the scheduler.
    EXPECT_TRUE(store.setString("name", "Ada").isReady());
    (void)store.setBool("dark", true);
    (void)store.setInt("count", -3);
    (void)store.setDouble("zoom", 1.25);
    (void)store.setStringList("recent", {"a.txt", "b.txt"});

    EXPECT_EQ(store.getString("name").value(), "Ada");
    EXPECT_EQ(store.getBool("dark").value(), true);
    EXPECT_EQ(store.getInt("count").value(), -3);
    EXPECT_EQ(store.getDouble("zoom").value(), 1.25);
    EXPECT_EQ(store.getStringList("recent").value(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(store.getString("missing").value(), std::nullopt);
    EXPECT_THAT(store.keys().value(), ElementsAre("count", "dark", "name", "recent", "zoom"));
    EXPECT_EQ(scheduler.pendingCount(), 0U);
}

TEST_F(InMemoryPreferencesStoreTest, WrongTypeFailsInsteadOfConverting) {
    (void)store.setString("flag", "true");
    (void)store.setInt("n", 1);
    EXPECT_THROW((void)store.getBool("flag").value(), PreferenceTypeMismatch);
    EXPECT_THROW((void)store.getDouble("n").value(), PreferenceTypeMismatch);
    EXPECT_EQ(store.getInt("n").value(), 1);
}

TEST_F(InMemoryPreferencesStoreTest, RemoveContainsClear) {
    (void)store.setInt("a", 1);
    (void)store.setInt("b", 2);
    EXPECT_TRUE(store.containsKey("a").value());
    EXPECT_TRUE(store.remove("a").hasValue());
    EXPECT_TRUE(store.remove("a").hasValue());  // absent: still fine
    EXPECT_FALSE(store.containsKey("a").value());
    EXPECT_TRUE(store.clear().hasValue());
    EXPECT_TRUE(store.keys().value().empty());
}

TEST_F(InMemoryPreferencesStoreTest, EmptyKeyFails) {
    EXPECT_THROW(store.set("", PreferenceValue(true)).value(), PreferencesStoreError);
    EXPECT_THROW((void)store.getString("").value(), PreferencesStoreError);
}

}  // namespace
}  // namespace quorvel
