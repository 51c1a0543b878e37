#include "core/offline_queue/local_date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace quorvel {
namespace {

using namespace std::chrono;

LocalTimeMicros at(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0, long long us = 0) {
    return LocalTimeMicros{local_days{year{y} / month{m} / day{d}}.time_since_epoch() + hours{h} + minutes{min} +
                         seconds{s} + microseconds{us}};
}

TEST(FormatLocalDateTimeTest, WritesMillisecondsAlwaysAndMicrosecondsWhenSet) {
    struct Row {
        LocalTimeMicros time;
        const char* expected;
    };
    const Row rows[] = {
        {at(2024, 3, 5, 14, 7, 9, 250000), "2024-03-05T14:07:09.250"},
        {at(2024, 3, 5, 14, 7, 9, 250031), "2024-03-05T14:07:09.250031"},
        {at(2024, 3, 5, 14, 7, 9, 31), "2024-03-05T14:07:09.000031"},
        {at(1999, 12, 31), "1999-12-31T00:00:00.000"},
        {at(5, 1, 2, 3, 4, 5), "0005-01-02T03:04:05.000"},
        {at(-44, 3, 15, 12), "-0044-03-15T12:00:00.000"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(formatLocalDateTime(row.time), row.expected);
    }
}

TEST(ParseLocalDateTimeTest, ReadsTheIsoForms) {
    struct Row {
        const char* text;
        LocalTimeMicros expected;
    };
    const Row rows[] = {
        {"2024-03-05T14:07:09.250", at(2024, 3, 5, 14, 7, 9, 250000)},
        {"2024-03-05T14:07:09.250031", at(2024, 3, 5, 14, 7, 9, 250031)},
        {"2024-03-05T14:07:09.2500319", at(2024, 3, 5, 14, 7, 9, 250031)},
        {"2024-03-05 14:07:09,5", at(2024, 3, 5, 14, 7, 9, 500000)},
        {"20240305T140709", at(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05T14:07", at(2024, 3, 5, 14, 7)},
        {"2024-03-05T14", at(2024, 3, 5, 14)},
        {"2024-03-05", at(2024, 3, 5)},
        {"+002024-03-05T01:02:03", at(2024, 3, 5, 1, 2, 3)},
        {"-0044-03-15T12:00:00.000", at(-44, 3, 15, 12)},
        {"2024-02-29T00:00:00", at(2024, 2, 29)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(parseLocalDateTime(row.text), std::optional<LocalTimeMicros>(row.expected)) << row.text;
    }
}

TEST(ParseLocalDateTimeTest, RefusesWhatIsNotADateOrOutOfRange) {
    for (const char* text : {"", "hello", "2024", "2024-3-5", "2024-13-01", "2023-02-29", "2024-03-05T24:00",
                              "2024-03-05T14:60", "2024-03-05T", "2024-03-05T14:07:09.", "2024-03-05T14:07 ",
                              "2024-03-05T14:07:09+2400", "10000-01-01", "2024-03-05x", "2024-03-05Z",
                              "2024030", "2024-03-05T14:07:09.250 junk"}) {
        EXPECT_EQ(parseLocalDateTime(text), std::nullopt) << text;
    }
}

// Times with a zone are turned into local time; under UTC that is a plain shift.
class ZonedParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            saved_ = tz;
        }
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(ZonedParseTest, ZonesAreConvertedToLocalTime) {
    EXPECT_EQ(parseLocalDateTime("2024-03-05T14:07:09.250Z"), at(2024, 3, 5, 14, 7, 9, 250000));
    EXPECT_EQ(parseLocalDateTime("2024-03-05T14:07:09+01:30"), at(2024, 3, 5, 12, 37, 9));
    EXPECT_EQ(parseLocalDateTime("2024-03-05T23:00-0200"), at(2024, 3, 6, 1));
    EXPECT_EQ(parseLocalDateTime("2024-03-05T14:07 z"), at(2024, 3, 5, 14, 7));
    // A zone that carries the time past the last writable year.
    EXPECT_EQ(parseLocalDateTime("9999-12-31T23:00-02:00"), std::nullopt);
}

TEST(LocalDateTimeRoundTripTest, WhatIsWrittenReadsBack) {
    for (const auto time : {at(2024, 3, 5, 14, 7, 9, 250031), at(1, 1, 1), at(-9999, 1, 1), at(9999, 12, 31, 23, 59, 59, 999999)}) {
        EXPECT_EQ(parseLocalDateTime(formatLocalDateTime(time)), time) << formatLocalDateTime(time);
    }
    const LocalTimeMicros now = systemLocalNow();
    EXPECT_EQ(parseLocalDateTime(formatLocalDateTime(now)), now);
}

}  // namespace
}  // namespace quorvel
