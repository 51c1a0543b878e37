#include "zip/zip_date_time.h"

#include <vector>

#include <gtest/gtest.h>

namespace quorvel::zip {
namespace {

TEST(ZipDateTimeTest, OutOfRangeFieldsCarryOver) {
    struct Case {
        const char* label;
        ZipDateTime given;
        ZipDateTime expected;
    };
    const std::vector<Case> cases = {
        {"in range", {2024, 2, 29, 23, 59, 59}, {2024, 2, 29, 23, 59, 59}},
        {"30 February, common year", {2023, 2, 30, 0, 0, 0}, {2023, 3, 2, 0, 0, 0}},
        {"30 February, leap year", {2024, 2, 30, 0, 0, 0}, {2024, 3, 1, 0, 0, 0}},
        {"hour 24 on New Year's Eve", {1999, 12, 31, 24, 0, 0}, {2000, 1, 1, 0, 0, 0}},
        {"minute 63 and second 62", {2010, 6, 1, 31, 63, 62}, {2010, 6, 2, 8, 4, 2}},
        {"month 13", {2010, 13, 1, 0, 0, 0}, {2011, 1, 1, 0, 0, 0}},
        {"century rule", {2100, 2, 29, 0, 0, 0}, {2100, 3, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ZipDateTime& g = c.given;
        EXPECT_EQ(ZipDateTime::normalized(g.year, g.month, g.day, g.hour, g.minute, g.second), c.expected);
    }
}

TEST(ZipDateTimeTest, DosStampsBothWays) {
    EXPECT_EQ(dosStampOf({1980, 1, 1, 0, 0, 0}), (DosStamp{33, 0}));
    EXPECT_EQ(dosStampOf({1970, 6, 15, 12, 0, 0}), (DosStamp{33, 0}));
    EXPECT_EQ(dosStampOf({2107, 12, 31, 23, 59, 59}), (DosStamp{0xFF9F, 0xBF7D}));
    EXPECT_EQ(dosStampOf({2300, 12, 31, 23, 59, 59}), (DosStamp{0xFF9F, 0xBF7D}));
    const DosStamp stamp = dosStampOf({2024, 5, 17, 13, 45, 59});
    EXPECT_EQ(dateTimeOfDos(stamp.date, stamp.time), (ZipDateTime{2024, 5, 17, 13, 45, 58}));
    EXPECT_FALSE(dateTimeOfDos(0, 0));
    EXPECT_FALSE(dateTimeOfDos(static_cast<std::uint16_t>(13 * 32 + 1), 0));
    EXPECT_FALSE(dateTimeOfDos(static_cast<std::uint16_t>(1 * 32 + 0), 0));
}

}  // namespace
}  // namespace quorvel::zip
