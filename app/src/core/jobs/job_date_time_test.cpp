#include "core/jobs/job_date_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvel::jobs {
namespace {

struct ParseRow {
    const char* name;
    std::string text;
    std::optional<std::string> written;  // toIso8601 of the result; none when the text is refused
};

TEST(JobDateTimeTest, ParsesIsoFormsAndWritesTheExtendedForm) {
    const ParseRow rows[] = {
        {"written form", "2024-03-05T14:07:09.120", "2024-03-05T14:07:09.120"},
        {"microseconds", "2024-03-05T14:07:09.120450", "2024-03-05T14:07:09.120450"},
        {"UTC", "2024-03-05T14:07:09.000Z", "2024-03-05T14:07:09.000Z"},
        {"lower-case z", "2024-03-05T14:07:09z", "2024-03-05T14:07:09.000Z"},
        {"offset east becomes UTC", "2024-03-05T14:07:09+02:00", "2024-03-05T12:07:09.000Z"},
        {"offset west without colon", "2024-03-05T23:30:00-0130", "2024-03-06T01:00:00.000Z"},
        {"offset hours only", "2024-03-05T01:00:00+03", "2024-03-04T22:00:00.000Z"},
        {"blank before the zone", "2024-03-05 14:07 Z", "2024-03-05T14:07:00.000Z"},
        {"date only", "2024-03-05", "2024-03-05T00:00:00.000"},
        {"basic form", "20240305T140709", "2024-03-05T14:07:09.000"},
        {"blank instead of T", "2024-03-05 14:07:09", "2024-03-05T14:07:09.000"},
        {"hour only", "2024-03-05T14", "2024-03-05T14:00:00.000"},
        {"comma fraction", "2024-03-05T14:07:09,5", "2024-03-05T14:07:09.500"},
        {"long fraction is cut", "2024-03-05T14:07:09.1234567891", "2024-03-05T14:07:09.123456"},
        {"day carries into the next month", "2024-01-32", "2024-02-01T00:00:00.000"},
        {"leap day", "2024-02-29T23:59:59.999999", "2024-02-29T23:59:59.999999"},
        {"before the epoch", "1969-12-31T23:59:59.999", "1969-12-31T23:59:59.999"},
        {"six-digit year", "+012345-06-07T00:00:00.000", "+012345-06-07T00:00:00.000"},
        {"negative year", "-000001-01-01T00:00:00.000", "-000001-01-01T00:00:00.000"},
        {"empty", "", std::nullopt},
        {"words", "yesterday", std::nullopt},
        {"T without a time", "2024-03-05T", std::nullopt},
        {"zone without a time", "2024-03-05Z", std::nullopt},
        {"fraction without digits", "2024-03-05T14:07:09.", std::nullopt},
        {"fraction without seconds", "2024-03-05T14:07.5", std::nullopt},
        {"trailing text", "2024-03-05T14:07:09.000Zx", std::nullopt},
        {"three-digit year", "202-03-05", std::nullopt},
        {"one-digit month", "2024-3-05", std::nullopt},
        {"year beyond the range", "+999999-01-01", std::nullopt},
        {"blank at the start", " 2024-03-05", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto parsed = JobDateTime::parse(row.text);
        ASSERT_EQ(parsed.has_value(), row.written.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->toIso8601(), *row.written);
            EXPECT_EQ(JobDateTime::parse(parsed->toIso8601()), parsed);
        }
    }
}

TEST(JobDateTimeTest, LocalAndUtcWithEqualFieldsDiffer) {
    const auto local = JobDateTime::parse("2024-03-05T14:07:09");
    const auto utc = JobDateTime::parse("2024-03-05T14:07:09Z");
    ASSERT_TRUE(local && utc);
    EXPECT_FALSE(local->isUtc());
    EXPECT_TRUE(utc->isUtc());
    EXPECT_EQ(local->sinceEpochFields(), utc->sinceEpochFields());
    EXPECT_NE(*local, *utc);
}

TEST(JobDateTimeTest, AddingCrossesDaysAndKeepsTheKind) {
    const JobDateTime late = JobDateTime::localFields(2023, 12, 31, 23, 59, 58);
    EXPECT_EQ((late + std::chrono::seconds(5)).toIso8601(), "2024-01-01T00:00:03.000");
    EXPECT_EQ(JobDateTime::localFields(2024, 13, 1).toIso8601(), "2025-01-01T00:00:00.000");
    EXPECT_EQ(JobDateTime::localFields(2024, 0, 1).toIso8601(), "2023-12-01T00:00:00.000");
}

}  // namespace
}  // namespace quorvel::jobs
