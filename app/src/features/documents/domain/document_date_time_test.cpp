#include "features/documents/domain/document_date_time.h"

#include <gtest/gtest.h>

namespace quorvel::documents {
namespace {

using std::chrono::hours;
using std::chrono::microseconds;

DocumentDateTime at(std::int64_t micros) { return DocumentDateTime(microseconds(micros)); }

TEST(DocumentDateTimeTest, WritesMillisecondsAndMicrosecondsOnlyWhenPresent) {
    EXPECT_EQ(formatDocumentDateTime(at(0)), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(formatDocumentDateTime(at(1'709'647'629'120'000)), "2024-03-05T14:07:09.120Z");
    EXPECT_EQ(formatDocumentDateTime(at(1'709'647'629'120'450)), "2024-03-05T14:07:09.120450Z");
    EXPECT_EQ(formatDocumentDateTime(at(-1)), "1969-12-31T23:59:59.999999Z");
}

TEST(DocumentDateTimeTest, YearsOutsideFourDigitsTakeASignAndSixDigits) {
    const DocumentDateTime farFuture = at(253'402'300'800'000'000);  // 10000-01-01
    EXPECT_EQ(formatDocumentDateTime(farFuture), "+010000-01-01T00:00:00.000Z");
    const DocumentDateTime beforeYearZero = at(-62'198'755'200'000'000);  // -0001-01-01
    EXPECT_EQ(formatDocumentDateTime(beforeYearZero), "-000001-01-01T00:00:00.000Z");
    for (const DocumentDateTime time : {farFuture, beforeYearZero}) {
        EXPECT_EQ(parseDocumentDateTime(formatDocumentDateTime(time)), time);
    }
}

TEST(DocumentDateTimeTest, ReadsTheUsualVariants) {
    const FixedOffsetTimeZone plusTwo(hours(2));
    struct Row {
        const char* name;
        const char* text;
        std::int64_t micros;
    };
    const Row rows[] = {
        {"utc millis", "2024-03-05T14:07:09.120Z", 1'709'647'629'120'000},
        {"nanoseconds cut", "2024-03-05T14:07:09.123456789Z", 1'709'647'629'123'456},
        {"date only, local", "2024-03-05", 1'709'596'800'000'000 - 7'200'000'000},
        {"blank and no seconds", "2024-03-05 14:07Z", 1'709'647'620'000'000},
        {"offset with colon", "2024-03-05T14:07:09+01:00", 1'709'644'029'000'000},
        {"offset without colon", "2024-03-05T14:07:09-0130", 1'709'653'029'000'000},
        {"offset hours only", "2024-03-05T14:07:09+01", 1'709'644'029'000'000},
        {"local time", "2024-03-05T14:07:09", 1'709'647'629'000'000 - 7'200'000'000},
        {"comma fraction", "2024-03-05T14:07:09,5Z", 1'709'647'629'500'000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parseDocumentDateTime(row.text, plusTwo), at(row.micros));
    }
}

TEST(DocumentDateTimeTest, RefusesWhatIsNotADateTime) {
    const FixedOffsetTimeZone utc(hours(0));
    for (const char* text : {"", "yesterday", "2024-3-5", "2024-02-30", "2023-02-29T00:00Z", "2024-13-01",
                             "2024-03-05T24:00Z", "2024-03-05T14:60Z", "2024-03-05T14:07:09.Z", "2024-03-05T14Z",
                             "2024-03-05T14:07:09Zjunk", "12024-01-01", "+1234567-01-01", "2024-03-05T14:07+25:00"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseDocumentDateTime(text, utc), std::nullopt);
    }
    EXPECT_TRUE(parseDocumentDateTime("2024-02-29T00:00Z", utc).has_value());
    // Beyond the range that microseconds since 1970 can hold safely.
    EXPECT_EQ(parseDocumentDateTime("+999999-12-31T00:00Z", utc), std::nullopt);
    EXPECT_EQ(parseDocumentDateTime("-999999-01-01T00:00Z", utc), std::nullopt);
    EXPECT_TRUE(parseDocumentDateTime("+275000-01-01T00:00Z", utc).has_value());
}

}  // namespace
}  // namespace quorvel::documents
