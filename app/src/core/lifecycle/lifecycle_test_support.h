#pragma once

// Test-only: a logger whose ring the tests read back without time stamps.

#include <sstream>
#include <string>
#include <vector>

#include "core/logging/app_logger.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::testing {

class LogCapture {
public:
    AppLogger& logger() { return logger_; }

    // "W message | error" for each ring entry (continuation lines as they are).
    std::vector<std::string> entries() const {
        std::vector<std::string> result;
        for (const auto& line : ring_.recent(AppLogBuffer::kMaxLines)) {
            const auto blank = line.find(' ');
            result.push_back(line.rfind(kStamp, 0) == 0 && blank != std::string::npos ? line.substr(blank + 1) : line);
        }
        return result;
    }

    std::string console() const { return console_.str(); }

private:
    static constexpr const char* kStamp = "1970-01-01T00:00:01.000Z";

    FakeWallClock clock_{WallClock::TimePoint(std::chrono::seconds(1))};
    AppLogBuffer ring_{clock_};
    std::ostringstream console_;
    ConsoleLogger consoleLogger_{console_};
    AppLogger logger_{ring_, consoleLogger_};
};

}  // namespace quorvel::testing
