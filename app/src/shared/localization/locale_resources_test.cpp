#include "shared/localization/locale_resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "core/async/manual_scheduler.h"
#include "core/logging/app_logger.h"
#include "core/logging/fake_wall_clock.h"
#include "shared/localization/ui_text_registry.h"
#include "shared/localization/ui_text_test_support.h"

namespace quorvel {
namespace {

using test_data::ManualLoader;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class LocaleResourcesTest : public ::testing::Test {
protected:
    LocaleResourcesTest() : registry_({{"de", german_.loader()}, {"fr", french_.loader()}}) {}

    Future<bool> ensure(std::string_view code) { return ensureLocaleResources(code, scheduler_, registry_, logger_); }

    ManualScheduler scheduler_;
    ManualLoader german_;
    ManualLoader french_;
    UiTextRegistry registry_;
    FakeWallClock clock_{WallClock::TimePoint(std::chrono::seconds(1))};
    AppLogBuffer ring_{clock_};
    std::ostringstream console_;
    ConsoleLogger consoleLogger_{console_};
    AppLogger logger_{ring_, consoleLogger_};
};

TEST_F(LocaleResourcesTest, EnglishIsReadyWithoutLoadingAnything) {
    Future<bool> ready = ensure("en");
    EXPECT_FALSE(ready.isReady());
    scheduler_.runUntilIdle();
    EXPECT_TRUE(ready.value());
    EXPECT_EQ(german_.calls + french_.calls, 0);
}

TEST_F(LocaleResourcesTest, GermanIsNotReadyWhileItsTablesFailAndReadyOnceInstalled) {
    Future<bool> failed = ensure("de");
    scheduler_.runUntilIdle();
    german_.fail("package missing");
    scheduler_.runUntilIdle();
    EXPECT_FALSE(failed.value());
    EXPECT_THAT(ring_.recent(), ElementsAre(HasSubstr("UiText translation tables for \"de\" failed to load")));

    Future<bool> retried = ensure("de");
    scheduler_.runUntilIdle();
    german_.succeed();
    scheduler_.runUntilIdle();
    EXPECT_TRUE(retried.value());
    EXPECT_TRUE(registry_.isLoaded("de"));
}

TEST_F(LocaleResourcesTest, ALanguageOutsideTheTwentyFourIsNotReady) {
    Future<bool> swahili = ensure("sw");
    scheduler_.runUntilIdle();
    EXPECT_FALSE(swahili.value());
    EXPECT_THAT(ring_.recent(), IsEmpty());
}

TEST_F(LocaleResourcesTest, ConcurrentCallsShareOneTableLoad) {
    Future<bool> first = ensure("fr");
    Future<bool> second = ensure("fr");
    scheduler_.runUntilIdle();
    EXPECT_EQ(french_.calls, 1);
    french_.succeed();
    scheduler_.runUntilIdle();
    EXPECT_TRUE(first.value());
    EXPECT_TRUE(second.value());
}

TEST(EnsureAppLocalizationsTest, TheCatalogOfASupportedLanguageOrNothingLater) {
    ManualScheduler scheduler;
    Future<const AppLocalizations*> german = ensureAppLocalizations("de", scheduler);
    Future<const AppLocalizations*> swahili = ensureAppLocalizations("sw", scheduler);
    Future<const AppLocalizations*> hebrew = ensureAppLocalizations("he", scheduler);
    EXPECT_FALSE(german.isReady());
    scheduler.runUntilIdle();
    ASSERT_NE(german.value(), nullptr);
    EXPECT_EQ(german.value()->localeName(), "de");
    EXPECT_EQ(swahili.value(), nullptr);
    EXPECT_EQ(hebrew.value(), nullptr);
}

TEST(L10nTest, TheHostsCatalogOrEnglish) {
    EXPECT_EQ(l10n(std::nullopt).localeName(), "en");
    EXPECT_EQ(l10n("de").localeName(), "de");
    EXPECT_EQ(l10n("in").localeName(), "id");
    EXPECT_EQ(l10n("sw").localeName(), "en");
    EXPECT_EQ(l10n("").localeName(), "en");
    EXPECT_EQ(lookupAppLocalizationsSync("pt").localeName(), "pt");
    EXPECT_THROW(lookupAppLocalizationsSync("sw"), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel
