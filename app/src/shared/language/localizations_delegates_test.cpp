#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <stdexcept>

#include "core/async/manual_scheduler.h"
#include "core/logging/app_logger.h"
#include "core/logging/fake_wall_clock.h"
#include "shared/language/app_localizations_delegate.h"
#include "shared/language/ui_text_localizations_delegate.h"
#include "shared/localization/ui_text_registry.h"
#include "shared/localization/ui_text_test_support.h"

namespace quorvel {
namespace {

using test_data::ManualLoader;

class UiTextDelegateTest : public ::testing::Test {
 protected:
  UiTextDelegateTest()
      : registry_({{"de", german_.loader()}, {"he", hebrew_.loader()}, {"id", indonesian_.loader()}}) {}

  Future<UiTextLocalizations> load(std::string_view locale) {
    return delegate_.load(locale, scheduler_, registry_, logger_);
  }

  UiTextLocalizationsDelegate delegate_;
  ManualScheduler scheduler_;
  ManualLoader german_;
  ManualLoader hebrew_;
  ManualLoader indonesian_;
  UiTextRegistry registry_;
  FakeWallClock clock_{WallClock::TimePoint(std::chrono::seconds(1))};
  AppLogBuffer ring_{clock_};
  std::ostringstream console_;
  ConsoleLogger consoleLogger_{console_};
  AppLogger logger_{ring_, consoleLogger_};
};

TEST_F(UiTextDelegateTest, EnglishIsCompleteAtOnce) {
  const auto loaded = load("en");
  EXPECT_TRUE(loaded.isReady());
  EXPECT_EQ(german_.calls, 0);
}

TEST_F(UiTextDelegateTest, GermanWaitsForItsTablesThenIsImmediate) {
  const auto first = load("de");
  scheduler_.runUntilIdle();
  EXPECT_FALSE(first.isReady()) << "the subtree must wait for the tables";
  ASSERT_EQ(german_.calls, 1);
  german_.succeed();
  scheduler_.runUntilIdle();
  EXPECT_TRUE(first.isReady());
  EXPECT_TRUE(first.hasValue());

  EXPECT_TRUE(isUiTextLanguageReady("de", registry_));
  EXPECT_TRUE(load("de").isReady());
  EXPECT_EQ(german_.calls, 1);
}

TEST_F(UiTextDelegateTest, FailedTablesStillDeliverTheMarker) {
  const auto loaded = load("de");
  scheduler_.runUntilIdle();
  german_.fail("missing");
  scheduler_.runUntilIdle();
  ASSERT_TRUE(loaded.isReady());
  EXPECT_TRUE(loaded.hasValue());
  EXPECT_FALSE(isUiTextLanguageReady("de", registry_));
  EXPECT_FALSE(ring_.recent().empty()) << "the failure is logged";
}

TEST_F(UiTextDelegateTest, DeprecatedCodesAreReadCanonically) {
  registry_.install("id", UiTextLocaleTables{});
  EXPECT_TRUE(isUiTextLanguageReady("in", registry_));
  EXPECT_TRUE(load("in").isReady());

  const auto hebrew = load("iw");
  scheduler_.runUntilIdle();
  EXPECT_EQ(hebrew_.calls, 1) << "\"iw\" loads the tables of \"he\"";
}

TEST_F(UiTextDelegateTest, NeverAsksToReloadAndSupportsTheAppLanguages) {
  EXPECT_FALSE(delegate_.shouldReload());
  EXPECT_TRUE(delegate_.isSupported("de"));
  EXPECT_TRUE(delegate_.isSupported("in"));
  EXPECT_FALSE(delegate_.isSupported("xx"));
}

TEST(AppLocalizationsDelegateTest, SupportsTheCanonicalAppLanguagesOnly) {
  const QuorvelAppLocalizationsDelegate delegate;
  struct Case {
    const char* locale;
    bool supported;
  };
  for (const Case& row : {Case{"en", true}, Case{"zh", true}, Case{"de_AT", true},
                          Case{"in", true}, Case{"iw", false}, Case{"xx", false}, Case{"", false}}) {
    EXPECT_EQ(delegate.isSupported(row.locale), row.supported) << row.locale;
  }
  EXPECT_FALSE(delegate.shouldReload());
}

TEST(AppLocalizationsDelegateTest, LoadsTheCatalogAtOnceAndRejectsOtherLanguages) {
  ManualScheduler scheduler;
  const QuorvelAppLocalizationsDelegate delegate;
  const auto german = delegate.load("de", scheduler);
  ASSERT_TRUE(german.isReady());
  EXPECT_EQ(german.value(), &lookupAppLocalizations("de"));
  EXPECT_EQ(delegate.load("in", scheduler).value(), &lookupAppLocalizations("id"));
  EXPECT_THROW(static_cast<void>(delegate.load("xx", scheduler)), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel
