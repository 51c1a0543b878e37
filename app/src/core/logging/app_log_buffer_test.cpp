#include "core/logging/app_log_buffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/logging/fake_wall_clock.h"

namespace quorvel {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;

// 2025-03-04T09:15:02.123Z
const WallClock::TimePoint kNoon = WallClock::TimePoint(sys_days(2025y / March / 4d).time_since_epoch()) + 9h + 15min +
                                   2s + 123ms;
const std::string kStamp = "2025-03-04T09:15:02.123Z";

class AppLogBufferTest : public ::testing::Test {
protected:
    FakeWallClock clock_{kNoon};
    AppLogBuffer buffer_{clock_};

    std::vector<std::string> all() const { return buffer_.recent(AppLogBuffer::kMaxLines); }
};

TEST_F(AppLogBufferTest, SplitsSkipsAndCutsEntries) {
    struct Row {
        const char* name;
        std::string level;
        std::string message;
        std::optional<std::string> error;
        std::vector<std::string> expected;
    };
    const std::string longMessage(5000, 'm');
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 code units
    // The stamp and " W " take 27 units; this message puts a surrogate pair on units 999-1000.
    const std::string splitPair = std::string(1000 - 27 - 1, 'p') + emoji + "tail";
    const std::vector<Row> rows = {
        {"empty message, no error", "W", "", std::nullopt, {kStamp + " W "}},
        {"blank lines are skipped", "W", "a\n\n   \nb", std::nullopt, {kStamp + " W a", "b"}},
        {"long line keeps its first 1000 units", "E", longMessage, std::nullopt,
         {(kStamp + " E " + longMessage).substr(0, 1000)}},
        {"error lines become entries", "W", "x", "first\nsecond\nthird", {kStamp + " W x | first", "second", "third"}},
        {"carriage return stays", "W", "x\r\ny", std::nullopt, {kStamp + " W x\r", "y"}},
        {"no trimming", "W", "a  \n   b  ", std::nullopt, {kStamp + " W a  ", "   b  "}},
        {"Unicode blanks are blank", "W", "a\n\xC2\xA0\xE3\x80\x80\t\r\nb", std::nullopt, {kStamp + " W a", "b"}},
        {"empty error text still gets the bar", "E", "x", "", {kStamp + " E x | "}},
        {"error starting with a line feed", "W", "x", "\ncause", {kStamp + " W x | ", "cause"}},
        {"cut never splits a surrogate pair", "W", splitPair, std::nullopt,
         {(kStamp + " W " + splitPair).substr(0, 999)}},
        {"malformed UTF-8 is replaced", "W", "bad \xFF", std::nullopt, {kStamp + " W bad \xEF\xBF\xBD"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AppLogBuffer buffer(clock_);
        if (row.error) {
            buffer.add(row.level, row.message, *row.error);
        } else {
            buffer.add(row.level, row.message);
        }
        EXPECT_EQ(buffer.recent(AppLogBuffer::kMaxLines), row.expected);
    }
}

TEST_F(AppLogBufferTest, EntriesCarryTheTimeOfTheirCall) {
    buffer_.add("W", "first");
    clock_.set(kNoon + 456us);
    buffer_.add("E", "second");
    EXPECT_THAT(all(), ElementsAre(kStamp + " W first", "2025-03-04T09:15:02.123456Z E second"));
}

TEST_F(AppLogBufferTest, KeepsTheNewest300Entries) {
    for (int i = 0; i < 301; ++i) {
        buffer_.add("W", "line " + std::to_string(i));
    }
    const std::vector<std::string> lines = all();
    ASSERT_EQ(lines.size(), AppLogBuffer::kMaxLines);
    EXPECT_EQ(lines.front(), kStamp + " W line 1");
    EXPECT_EQ(lines.back(), kStamp + " W line 300");
}

TEST_F(AppLogBufferTest, OneLongMultiLineErrorPushesOutEverythingOlder) {
    for (int i = 0; i < 10; ++i) {
        buffer_.add("W", "old");
    }
    std::string error;
    for (int i = 0; i < 400; ++i) {
        error += "frame " + std::to_string(i) + "\n";
    }
    buffer_.add("E", "crash", error);
    const std::vector<std::string> lines = all();
    ASSERT_EQ(lines.size(), AppLogBuffer::kMaxLines);
    EXPECT_EQ(lines.front(), "frame 100");
    EXPECT_EQ(lines.back(), "frame 399");
}

TEST_F(AppLogBufferTest, RecentGivesTheLastEntriesOldestFirst) {
    for (int i = 0; i < 250; ++i) {
        buffer_.add("W", std::to_string(i));
    }
    struct Row {
        const char* name;
        std::size_t max;
        std::size_t expectedSize;
        std::string expectedFirst;
    };
    const Row rows[] = {
        {"default is 200", AppLogBuffer::kDefaultRecent, 200, kStamp + " W 50"},
        {"fewer than held", 3, 3, kStamp + " W 247"},
        {"more than held", 1000, 250, kStamp + " W 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> lines = buffer_.recent(row.max);
        ASSERT_EQ(lines.size(), row.expectedSize);
        EXPECT_EQ(lines.front(), row.expectedFirst);
        EXPECT_EQ(lines.back(), kStamp + " W 249");
    }
    EXPECT_EQ(buffer_.recent().size(), 200u);
    EXPECT_TRUE(buffer_.recent(0).empty());
}

TEST_F(AppLogBufferTest, ConcurrentWritersNeverExceedTheCapacity) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kPerThread; ++i) {
                buffer_.add("W", "t" + std::to_string(t) + "\nsecond line");
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::vector<std::string> lines = all();
    ASSERT_EQ(lines.size(), AppLogBuffer::kMaxLines);
    // The entries of one add are never separated by another writer's.
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        EXPECT_TRUE(lines[i].starts_with(kStamp + " W t")) << lines[i];
        EXPECT_EQ(lines[i + 1], "second line");
    }
}

}  // namespace
}  // namespace quorvel
