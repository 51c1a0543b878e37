#include "core/locale/persisted_locale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/preferences/fake_preferences_store.h"

namespace quorvel {
namespace {

class ReadPersistedLocaleTest : public ::testing::Test {
protected:
    Future<std::optional<AppLocale>> read() {
        return readPersistedLocale(store, scheduler, [this](std::string_view code) {
            loads.emplace_back(code);
            return makeReadyFuture(scheduler, true);
        });
    }

    std::optional<AppLocale> readNow() {
        Future<std::optional<AppLocale>> result = read();
        scheduler.runUntilIdle();
        EXPECT_TRUE(result.hasValue());
        return result.value();
    }

    ManualScheduler scheduler;
    FakePreferencesStore store{scheduler};
    std::vector<std::string> loads;
};

TEST_F(ReadPersistedLocaleTest, StoredTextsFoldOntoAppLanguages) {
    const std::pair<const char*, std::optional<AppLocale>> rows[] = {
        {"pt_BR", AppLocale{"pt"}}, {"nn", AppLocale{"nb"}},    {"in", AppLocale{"id"}},
        {"zh-Hant", AppLocale{"zh"}}, {"english", std::nullopt}, {"e", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [stored, expected] : rows) {
        static_cast<void>(store.backing().setString(std::string(kAppLocalePreferenceKey), stored));
        EXPECT_EQ(readNow(), expected) << stored;
    }
    // Only found languages warm their texts up.
    EXPECT_EQ(loads, (std::vector<std::string>{"pt", "nb", "id", "zh"}));
}

TEST_F(ReadPersistedLocaleTest, NoStoredChoiceGivesNothing) {
    EXPECT_EQ(readNow(), std::nullopt);
    EXPECT_TRUE(loads.empty());
}

TEST_F(ReadPersistedLocaleTest, UnreadableStoreGivesNothing) {
    store.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Fail);
    EXPECT_EQ(readNow(), std::nullopt);
}

TEST_F(ReadPersistedLocaleTest, ValueOfAnotherTypeGivesNothing) {
    static_cast<void>(store.backing().setInt(std::string(kAppLocalePreferenceKey), 7));
    EXPECT_EQ(readNow(), std::nullopt);
}

TEST_F(ReadPersistedLocaleTest, DoesNotWaitForTheTexts) {
    static_cast<void>(store.backing().setString(std::string(kAppLocalePreferenceKey), "de"));
    Promise<bool> neverLoaded(scheduler);
    Future<std::optional<AppLocale>> result =
        readPersistedLocale(store, scheduler, [&](std::string_view) { return neverLoaded.future(); });
    scheduler.runUntilIdle();
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value(), AppLocale{"de"});
}

}  // namespace
}  // namespace quorvel
