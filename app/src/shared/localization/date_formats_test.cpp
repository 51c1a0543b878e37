#include "shared/localization/date_formats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <unicode/timezone.h>

#include <memory>

#include "l10n/app_language.h"

namespace quorvel {
namespace {

using namespace std::chrono;
using ::testing::HasSubstr;

// Sets the default formatting locale for one test and puts the old one back.
class FormattingLocale {
public:
    explicit FormattingLocale(std::string_view tag) : before_(currentAppLanguageTag()) { setCurrentAppLanguage(tag); }
    ~FormattingLocale() { setCurrentAppLanguage(before_); }
    FormattingLocale(const FormattingLocale&) = delete;
    FormattingLocale& operator=(const FormattingLocale&) = delete;

private:
    std::string before_;
};

// Monday 5 January 2026, 15:07:42 local time.
const local_seconds kWhen = local_days(year{2026} / January / 5) + hours(15) + minutes(7) + seconds(42);

TEST(DateFormatsTest, SkeletonsInTheDefaultLocale) {
    struct Row {
        const char* locale;
        std::function<std::string(local_seconds)> format;
        const char* name;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"en", formatDayMonthYear, "yMMMd", "Jan 5, 2026"},
        {"en", formatDayMonthYearTime, "yMMMd jm", "Jan 5, 2026 3:07 PM"},
        {"en", formatDayWithWeekday, "yMMMEd", "Mon, Jan 5, 2026"},
        {"en", formatTimeOfDay, "jm", "3:07 PM"},
        {"en", formatDayMonth, "MMMd", "Jan 5"},
        {"en_US", formatTimeOfDay, "jm", "3:07 PM"},
        {"", formatDayMonth, "MMMd (unset default)", "Jan 5"},
        {"de", formatDayMonthYear, "yMMMd", "5. Jan. 2026"},
        {"de", formatTimeOfDay, "jm", "15:07"},
        {"de_AT", formatDayMonth, "MMMd", "5. Jän."},
        {"de-DE", formatDayWithWeekday, "yMMMEd", "Mo., 5. Jan. 2026"},
        {"ja", formatDayMonthYear, "yMMMd", "2026年1月5日"},
        {"zz", formatDayMonth, "MMMd without locale data", "Jan 5"},
        {"xx_YY", formatDayMonthYear, "yMMMd without locale data", "Jan 5, 2026"},
    };
    for (const Row& row : rows) {
        const FormattingLocale locale(row.locale);
        EXPECT_EQ(row.format(kWhen), row.expected) << row.locale << " " << row.name;
    }
}

TEST(DateFormatsTest, YearsAreGregorianInEveryLanguage) {
    const FormattingLocale locale("th");
    EXPECT_THAT(formatDayMonthYear(kWhen), HasSubstr("2026"));
}

TEST(DateFormatsTest, WeekdayNamesCountFromMonday) {
    struct Row {
        const char* locale;
        int weekday;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"en", 1, "Monday"},   {"en", 7, "Sunday"}, {"de", 7, "Sonntag"}, {"de", 1, "Montag"},
        {"fr", 3, "mercredi"}, {"en", 8, "Monday"}, {"en", 0, "Sunday"},
    };
    for (const Row& row : rows) {
        const FormattingLocale locale(row.locale);
        EXPECT_EQ(weekdayLongName(row.weekday), row.expected) << row.locale << " " << row.weekday;
    }
}

TEST(DateFormatsTest, ToLocalTimeUsesTheDevicesZoneWithDaylightSaving) {
    const std::unique_ptr<icu::TimeZone> before(icu::TimeZone::createDefault());
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Berlin"));
    const auto winter = sys_days(year{2026} / January / 5) + hours(14) + minutes(7);
    const auto summer = sys_days(year{2026} / July / 5) + hours(13) + minutes(7);
    EXPECT_EQ(toLocalTime(winter), local_days(year{2026} / January / 5) + hours(15) + minutes(7));
    EXPECT_EQ(toLocalTime(summer), local_days(year{2026} / July / 5) + hours(15) + minutes(7));
    icu::TimeZone::setDefault(*before);
}

}  // namespace
}  // namespace quorvel
