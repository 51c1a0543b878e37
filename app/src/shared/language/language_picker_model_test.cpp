#include "shared/language/language_picker_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shared/language/language_names.h"

namespace quorvel {
namespace {

TEST(LanguageNamesTest, NativeNamesAndFlags) {
  struct Case {
    const char* code;
    const char* name;
    const char* flag;
  };
  for (const Case& row : {Case{"en", "English", "\U0001F1EC\U0001F1E7"},
                          Case{"de", "Deutsch", "\U0001F1E9\U0001F1EA"},
                          Case{"nb", "Norsk bokmål", "\U0001F1F3\U0001F1F4"},
                          Case{"uk", "Українська", "\U0001F1FA\U0001F1E6"},
                          Case{"zh", "中文", "\U0001F1E8\U0001F1F3"},
                          Case{"xx", "xx", "\U0001F310"}}) {
    EXPECT_EQ(localeDisplayName(row.code), row.name) << row.code;
    EXPECT_EQ(localeFlag(row.code), row.flag) << row.code;
  }
}

TEST(LanguagePickerModelTest, EveryPickerLanguageHasItsOwnNameAndFlag) {
  for (const std::string_view code : kLanguagePickerCodes) {
    EXPECT_NE(localeDisplayName(code), code) << code;
    EXPECT_NE(localeFlag(code), "\U0001F310") << code;
  }
}

TEST(LanguagePickerModelTest, ButtonNamesTheChoiceElseTheLanguageInEffect) {
  EXPECT_EQ(languageButtonCode(std::nullopt, "de"), "de");
  EXPECT_EQ(languageButtonCode(std::string("fr"), "de"), "fr");
  EXPECT_EQ(languageButtonCode(std::string("in"), "en"), "id");

  const auto full = languageButtonContent(std::nullopt, "de", false);
  EXPECT_EQ(full.flag, localeFlag("de"));
  EXPECT_EQ(full.name, "Deutsch");
  EXPECT_EQ(full.accessibleValue, "Deutsch");
}

TEST(LanguagePickerModelTest, CompactButtonHidesTheNameButKeepsTheValue) {
  const auto compact = languageButtonContent(std::string("ja"), "ja", true);
  EXPECT_FALSE(compact.name.has_value());
  EXPECT_EQ(compact.accessibleValue, "日本語");
  EXPECT_EQ(compact.flag, localeFlag("ja"));
  EXPECT_EQ(languageButtonContent(std::nullopt, "en", true).accessibleName, "Change language");
}

TEST(LanguagePickerModelTest, RowsFollowTheSupportedOrderAndMarkOnlyAChoice) {
  const auto followingDevice = languagePickerRows(std::nullopt);
  ASSERT_EQ(followingDevice.size(), 24U);
  EXPECT_EQ(followingDevice.front().code, "en");
  EXPECT_EQ(followingDevice.back().code, "zh");
  EXPECT_TRUE(std::none_of(followingDevice.begin(), followingDevice.end(),
                           [](const LanguagePickerRow& row) { return row.current; }));

  const auto chosen = languagePickerRows(std::string("de_CH"));
  const auto marked = std::count_if(chosen.begin(), chosen.end(),
                                    [](const LanguagePickerRow& row) { return row.current; });
  EXPECT_EQ(marked, 1);
  const auto german = std::find_if(chosen.begin(), chosen.end(),
                                   [](const LanguagePickerRow& row) { return row.code == "de"; });
  ASSERT_NE(german, chosen.end());
  EXPECT_TRUE(german->current);
  EXPECT_EQ(german->nativeName, "Deutsch");
}

}  // namespace
}  // namespace quorvel
