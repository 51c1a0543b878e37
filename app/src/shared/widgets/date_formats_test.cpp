#include "shared/widgets/date_formats.h"

#include <gtest/gtest.h>

#include "l10n/app_language.h"

namespace quorvel::widgets {
namespace {

using namespace std::chrono;

const local_seconds kThursday = local_days{year{2026} / December / 17} + hours{23} + minutes{30};

TEST(DateFormats, FollowTheLanguageAndFallBackToEnglish) {
  struct Row {
    const char* language;
    std::string dayMonthWeekday;
    std::string dayLong;
  };
  const Row rows[] = {
      {"en", "Thu, Dec 17", "Thursday, December 17, 2026"},
      {"de", "Do., 17. Dez.", "Donnerstag, 17. Dezember 2026"},
      {"xx", "Thu, Dec 17", "Thursday, December 17, 2026"},
      {"", "Thu, Dec 17", "Thursday, December 17, 2026"},
      {"th", "พฤ. 17 ธ.ค.", "วันพฤหัสบดีที่ 17 ธันวาคม 2026"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(formatDayMonthWeekday(kThursday, row.language), row.dayMonthWeekday) << row.language;
    EXPECT_EQ(formatDayLong(kThursday, row.language), row.dayLong) << row.language;
  }
}

TEST(DateFormats, UseTheCurrentAppLanguage) {
  setCurrentAppLanguage("de");
  EXPECT_EQ(formatDayLong(kThursday), "Donnerstag, 17. Dezember 2026");
  setCurrentAppLanguage("en");
  EXPECT_EQ(formatDayMonthWeekday(kThursday), "Thu, Dec 17");
}

}  // namespace
}  // namespace quorvel::widgets
