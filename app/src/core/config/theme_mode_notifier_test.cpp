#include "core/config/theme_mode_notifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/config/config_test_support.h"
#include "core/preferences/fake_preferences_store.h"

namespace quorvel {
namespace {

class ThemeModeNotifierTest : public ::testing::Test {
protected:
    std::shared_ptr<ThemeModeNotifier> create() {
        return ThemeModeNotifier::create(
            scheduler, [this] { return makeReadyFuture(scheduler, storeHandle); }, log.logger);
    }

    void storeRaw(PreferenceValue value) {
        static_cast<void>(store.backing().set("theme_mode", std::move(value)));
    }

    ManualScheduler scheduler;
    FakePreferencesStore store{scheduler};
    std::shared_ptr<PreferencesStore> storeHandle{std::shared_ptr<PreferencesStore>(), &store};
    testing_support::CapturedLog log;
};

TEST_F(ThemeModeNotifierTest, StoredModeReplacesSystemOnceRead) {
    struct Row {
        const char* name;
        std::optional<PreferenceValue> stored;
        ThemeMode expected;
    };
    const std::vector<Row> rows{
        {"light", PreferenceValue(std::int64_t{1}), ThemeMode::light},
        {"dark", PreferenceValue(std::int64_t{2}), ThemeMode::dark},
        {"system", PreferenceValue(std::int64_t{0}), ThemeMode::system},
        {"out of range", PreferenceValue(std::int64_t{3}), ThemeMode::system},
        {"negative", PreferenceValue(std::int64_t{-1}), ThemeMode::system},
        {"absent", std::nullopt, ThemeMode::system},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        static_cast<void>(store.backing().clear());
        if (row.stored) {
            storeRaw(*row.stored);
        }
        auto notifier = create();
        EXPECT_EQ(notifier->mode(), ThemeMode::system);
        scheduler.runUntilIdle();
        EXPECT_EQ(notifier->mode(), row.expected);
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ThemeModeNotifierTest, UnreadableModeIsLoggedAndSystemStays) {
    storeRaw(PreferenceValue(std::string("dark")));
    auto notifier = create();
    scheduler.runUntilIdle();
    EXPECT_EQ(notifier->mode(), ThemeMode::system);
    ASSERT_EQ(log.entries().size(), 1U);
    EXPECT_EQ(log.entries().front().rfind("W Theme preference not read", 0), 0U) << log.entries().front();
}

TEST_F(ThemeModeNotifierTest, UsersChangeWinsOverALateStoredMode) {
    storeRaw(PreferenceValue(std::int64_t{2}));
    store.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Hang);
    auto notifier = create();
    scheduler.runUntilIdle();

    Future<void> saved = notifier->setThemeMode(ThemeMode::light);
    EXPECT_EQ(notifier->mode(), ThemeMode::light);
    store.releaseHung();
    scheduler.runUntilIdle();
    EXPECT_EQ(notifier->mode(), ThemeMode::light);
    EXPECT_TRUE(saved.hasValue());
    EXPECT_EQ(store.backing().values().at("theme_mode"), PreferenceValue(std::int64_t{1}));
}

TEST_F(ThemeModeNotifierTest, FailedSaveIsLoggedAndTheModeStays) {
    auto notifier = create();
    scheduler.runUntilIdle();
    store.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Fail);
    Future<void> saved = notifier->setThemeMode(ThemeMode::dark);
    scheduler.runUntilIdle();
    EXPECT_TRUE(saved.hasValue());
    EXPECT_EQ(notifier->mode(), ThemeMode::dark);
    ASSERT_EQ(log.entries().size(), 1U);
    EXPECT_EQ(log.entries().front().rfind("W Theme preference not saved", 0), 0U) << log.entries().front();
}

}  // namespace
}  // namespace quorvel
