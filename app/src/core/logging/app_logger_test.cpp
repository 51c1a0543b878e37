#include "core/logging/app_logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/logging/fake_wall_clock.h"

namespace quorvel {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kStamp = "1970-01-01T00:00:01.000Z";

class AppLoggerTest : public ::testing::Test {
protected:
    FakeWallClock clock_{WallClock::TimePoint(1s)};
    AppLogBuffer ring_{clock_};
    std::ostringstream consoleText_;
    ConsoleLogger console_{consoleText_};
    AppLogger logger_{ring_, console_};
};

TEST_F(AppLoggerTest, StackTraceGoesOnlyToTheConsole) {
    logger_.warning("Sync: upload failed", "timeout", "frame0 sync.cpp:10\nframe1 main.cpp:3");
    logger_.error("Store: write failed", std::nullopt, "frame9 store.cpp:7");

    EXPECT_THAT(ring_.recent(), ElementsAre(kStamp + " W Sync: upload failed | timeout", kStamp + " E Store: write failed"));
    const std::string console = consoleText_.str();
    EXPECT_THAT(console, HasSubstr("[W] Sync: upload failed"));
    EXPECT_THAT(console, HasSubstr("timeout"));
    EXPECT_THAT(console, HasSubstr("frame1 main.cpp:3"));
    EXPECT_THAT(console, HasSubstr("[E] Store: write failed"));
    EXPECT_THAT(console, HasSubstr("frame9 store.cpp:7"));
}

TEST_F(AppLoggerTest, ExceptionsAreLoggedByTheirText) {
    logger_.error("Open failed", std::runtime_error("no such file\nsecond line"));
    logger_.warning("Retry", std::logic_error("bad state"), "frame0");
    EXPECT_THAT(ring_.recent(),
                ElementsAre(kStamp + " E Open failed | no such file", "second line", kStamp + " W Retry | bad state"));
}

TEST_F(AppLoggerTest, ConsoleShowsOnlyTheFirstFramesOfALongTrace) {
    std::string trace;
    for (std::size_t i = 0; i < ConsoleLogger::kMaxStackLines + 3; ++i) {
        trace += "frame" + std::to_string(i) + "\n";
    }
    logger_.error("deep", std::nullopt, trace);
    const std::string console = consoleText_.str();
    EXPECT_THAT(console, HasSubstr("frame" + std::to_string(ConsoleLogger::kMaxStackLines - 1)));
    EXPECT_THAT(console, Not(HasSubstr("frame" + std::to_string(ConsoleLogger::kMaxStackLines))));
    EXPECT_THAT(console, HasSubstr("3 more frames"));
}

TEST(AppLoggerSharedTest, StaticCallsReachTheProcessWideRing) {
    const std::string marker = "AppLoggerSharedTest marker";
    AppLogger::w(marker + " w", std::string_view("cause"), std::string_view("trace-only-frame"));
    AppLogger::e(marker + " e", std::runtime_error("boom"));
    const std::vector<std::string> lines = AppLogBuffer::instance().recent(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr(" W " + marker + " w | cause"));
    EXPECT_THAT(lines[1], HasSubstr(" E " + marker + " e | boom"));
    EXPECT_THAT(lines[0], Not(HasSubstr("trace-only-frame")));
}

}  // namespace
}  // namespace quorvel
