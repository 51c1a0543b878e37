#include "shared/localization/ui_text_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/logging/app_logger.h"
#include "core/logging/fake_wall_clock.h"
#include "shared/localization/ui_text_test_support.h"
#include "shared/localization/ui_text_translations.h"

namespace quorvel {
namespace {

using test_data::ManualLoader;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

UiTextLocaleTables germanTables() {
    UiTextLocaleTables tables;
    tables.overrides = {{"Continue with Google", "Mit Google fortfahren"}};
    tables.strings = {{"Continue with Google", "Weiter mit Google"},
                      {"Save changes", "Änderungen speichern"},
                      {"Open", "Öffnen (strings)"},
                      {"Delete form", "Formular löschen (exact)"}};
    tables.moreStrings = {{"Open", "Öffnen (moreStrings)"}, {"Rename", "Umbenennen"}};
    tables.commonWords = {{"Save", "Speichern"}, {"Rename", "Umbenennen (commonWords)"}};
    tables.templates = {{"Delete {}", "{} löschen"}, {"Delete {} now", "{} jetzt löschen"}};
    return tables;
}

TEST(UiTextRegistryTest, TranslateTakesTheFirstTableThenTemplatesElseTheText) {
    UiTextRegistry registry({});
    registry.install("de", germanTables());
    // An "en" table must never be consulted.
    registry.install("en", UiTextLocaleTables{.overrides = {{"Save", "WRONG"}}});
    struct Row {
        const char* text;
        const char* code;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"Save", "en", "Save"},
        {"   ", "de", "   "},
        {"\t\u00a0\n", "de", "\t\u00a0\n"},
        {"", "de", ""},
        {"Save", "fr", "Save"},
        {"Continue with Google", "de", "Mit Google fortfahren"},
        {"Open", "de", "Öffnen (strings)"},
        {"Rename", "de", "Umbenennen"},
        {"Save", "de", "Speichern"},
        {"save", "de", "save"},
        {"Save ", "de", "Save "},
        {"Delete form", "de", "Formular löschen (exact)"},
        {"Delete notes", "de", "notes löschen"},
        {"Delete notes now", "de", "notes jetzt löschen"},
        {"Nothing like this", "de", "Nothing like this"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(registry.translate(row.text, row.code), row.expected) << row.code << ": " << row.text;
    }
}

TEST(UiTextRegistryTest, InstallingAgainReplacesTablesAndCompiledTemplates) {
    UiTextRegistry registry({});
    EXPECT_TRUE(registry.isLoaded("en"));
    EXPECT_FALSE(registry.isLoaded("de"));
    registry.install("de", germanTables());
    EXPECT_TRUE(registry.isLoaded("de"));
    EXPECT_EQ(registry.translate("Delete notes", "de"), "notes löschen");

    registry.install("de", UiTextLocaleTables{.templates = {{"Delete {}", "Lösche {}"}}});
    EXPECT_EQ(registry.translate("Delete notes", "de"), "Lösche notes");
    EXPECT_EQ(registry.translate("Save", "de"), "Save");
}

class UiTextLoadTest : public ::testing::Test {
protected:
    UiTextLoadTest() : registry_({{"de", german_.loader()}, {"fr", french_.loader()}}) {}

    // The handler that records what it is told.
    UiTextLoadErrorHandler recordErrors() {
        return [this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                errors_.emplace_back(e.what());
            }
        };
    }

    ManualScheduler scheduler_;
    ManualLoader german_;
    ManualLoader french_;
    UiTextRegistry registry_;
    std::vector<std::string> errors_;
};

TEST_F(UiTextLoadTest, EnglishAndInstalledLanguagesCompleteTrueLaterWithoutLoading) {
    registry_.install("fr", UiTextLocaleTables{});
    for (const char* code : {"en", "fr"}) {
        Future<bool> loaded = registry_.load(code, recordErrors(), scheduler_);
        EXPECT_FALSE(loaded.isReady()) << code << ": completes only after the call returned";
        scheduler_.runUntilIdle();
        ASSERT_TRUE(loaded.isReady()) << code;
        EXPECT_TRUE(loaded.value()) << code;
    }
    EXPECT_EQ(german_.calls + french_.calls, 0);
}

TEST_F(UiTextLoadTest, ALanguageWithoutLoaderCompletesFalseLater) {
    Future<bool> loaded = registry_.load("sw", recordErrors(), scheduler_);
    EXPECT_FALSE(loaded.isReady());
    scheduler_.runUntilIdle();
    EXPECT_FALSE(loaded.value());
    EXPECT_THAT(errors_, ElementsAre());
    EXPECT_FALSE(registry_.isLoaded("sw"));
}

TEST_F(UiTextLoadTest, ConcurrentRequestsShareOneLoad) {
    Future<bool> first = registry_.load("fr", recordErrors(), scheduler_);
    Future<bool> second = registry_.load("fr", recordErrors(), scheduler_);
    scheduler_.runUntilIdle();
    EXPECT_EQ(french_.calls, 1);
    EXPECT_FALSE(first.isReady());
    EXPECT_FALSE(registry_.isLoaded("fr"));

    french_.succeed(UiTextLocaleTables{.commonWords = {{"Save", "Enregistrer"}}});
    scheduler_.runUntilIdle();
    ASSERT_TRUE(first.isReady());
    ASSERT_TRUE(second.isReady());
    EXPECT_TRUE(first.value());
    EXPECT_TRUE(second.value());
    EXPECT_EQ(registry_.translate("Save", "fr"), "Enregistrer");

    // Installed now: no second load.
    Future<bool> third = registry_.load("fr", recordErrors(), scheduler_);
    scheduler_.runUntilIdle();
    EXPECT_TRUE(third.value());
    EXPECT_EQ(french_.calls, 1);
}

TEST_F(UiTextLoadTest, AFailedLoadReportsOnceInstallsNothingAndALaterCallTriesAgain) {
    Future<bool> first = registry_.load("de", recordErrors(), scheduler_);
    Future<bool> second = registry_.load("de", recordErrors(), scheduler_);
    german_.fail("package missing");
    scheduler_.runUntilIdle();
    EXPECT_FALSE(first.value());
    EXPECT_FALSE(second.value());
    EXPECT_THAT(errors_, ElementsAre("package missing"));
    EXPECT_FALSE(registry_.isLoaded("de"));
    EXPECT_EQ(registry_.translate("Save", "de"), "Save");

    Future<bool> retry = registry_.load("de", recordErrors(), scheduler_);
    EXPECT_EQ(german_.calls, 2);
    german_.succeed(germanTables());
    scheduler_.runUntilIdle();
    EXPECT_TRUE(retry.value());
    EXPECT_EQ(registry_.translate("Save", "de"), "Speichern");
}

TEST_F(UiTextLoadTest, BrokenLoadersAndHandlersStillEndTheLoad) {
    UiTextRegistry registry({
        {"de",
         [](Scheduler&) -> Future<std::shared_ptr<const UiTextLocaleTables>> { throw std::runtime_error("at once"); }},
        {"fr", [](Scheduler&) { return Future<std::shared_ptr<const UiTextLocaleTables>>(); }},
        {"it", [](Scheduler& s) { return makeReadyFuture(s, std::shared_ptr<const UiTextLocaleTables>()); }},
        {"es",
         [](Scheduler& s) {
             return makeFailedFuture<std::shared_ptr<const UiTextLocaleTables>>(s, std::runtime_error("late"));
         }},
    });
    for (const char* code : {"de", "fr", "it"}) {
        Future<bool> loaded = registry.load(code, recordErrors(), scheduler_);
        EXPECT_FALSE(loaded.isReady()) << code;
        scheduler_.runUntilIdle();
        EXPECT_FALSE(loaded.value()) << code;
        EXPECT_FALSE(registry.isLoaded(code)) << code;
    }
    EXPECT_EQ(errors_.size(), 3u);

    Future<bool> throwingHandler = registry.load(
        "es", [](std::exception_ptr) { throw std::logic_error("handler broke"); }, scheduler_);
    scheduler_.runUntilIdle();
    EXPECT_FALSE(throwingHandler.value());
}

class EnsureUiTextLocaleTest : public UiTextLoadTest {
protected:
    FakeWallClock clock_{WallClock::TimePoint(std::chrono::seconds(1))};
    AppLogBuffer ring_{clock_};
    std::ostringstream console_;
    ConsoleLogger consoleLogger_{console_};
    AppLogger logger_{ring_, consoleLogger_};
};

TEST_F(EnsureUiTextLocaleTest, AFailureIsLoggedOnceWithTheCodeAndError) {
    Future<bool> first = ensureUiTextLocale(registry_, "de", scheduler_, logger_);
    Future<bool> second = ensureUiTextLocale(registry_, "de", scheduler_, logger_);
    german_.fail("network down");
    scheduler_.runUntilIdle();
    EXPECT_FALSE(first.value());
    EXPECT_FALSE(second.value());
    EXPECT_THAT(ring_.recent(),
                ElementsAre("1970-01-01T00:00:01.000Z E UiText translation tables for \"de\" failed to load; "
                            "showing English until they do | network down"));
}

TEST_F(EnsureUiTextLocaleTest, NothingIsLoggedForSuccessOrAMissingLoader) {
    Future<bool> german = ensureUiTextLocale(registry_, "de", scheduler_, logger_);
    Future<bool> swahili = ensureUiTextLocale(registry_, "sw", scheduler_, logger_);
    german_.succeed();
    scheduler_.runUntilIdle();
    EXPECT_TRUE(german.value());
    EXPECT_FALSE(swahili.value());
    EXPECT_THAT(ring_.recent(), ElementsAre());
}

TEST(UiTextTranslationsTest, TheProcessWideRegistryLoadsThePackagedTables) {
    ManualScheduler scheduler;
    EXPECT_EQ(UiTextTranslations::translate("Cancel", "de"), "Cancel");
    Future<bool> loaded = ensureUiTextLocale("de", scheduler);
    scheduler.runUntilIdle();
    ASSERT_TRUE(loaded.isReady());
    EXPECT_TRUE(loaded.value());
    EXPECT_TRUE(UiTextTranslations::isLoaded("de"));
    EXPECT_EQ(UiTextTranslations::translate("Cancel", "de"), "Abbrechen");
    EXPECT_EQ(UiTextTranslations::translate("Continue with Google", "de"), "Mit Google fortfahren");

    UiTextTranslations::install("de", UiTextLocaleTables{.commonWords = {{"Cancel", "Abbruch"}}});
    EXPECT_EQ(UiTextTranslations::translate("Cancel", "de"), "Abbruch");

    Future<bool> unknown = loadUiTextLocale("sw", nullptr, scheduler);
    scheduler.runUntilIdle();
    EXPECT_FALSE(unknown.value());
}

}  // namespace
}  // namespace quorvel
