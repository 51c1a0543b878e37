#pragma once

// Virtual time and a private log ring for the boot's tests.

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/logging/app_log_buffer.h"
#include "core/logging/app_logger.h"
#include "core/logging/console_logger.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::boot::testing {

struct LogHarness {
    ManualScheduler scheduler;
    FakeWallClock clock{WallClock::TimePoint{std::chrono::seconds{1'772'357'400}}};
    AppLogBuffer ring{clock};
    std::ostringstream consoleText;
    ConsoleLogger console{consoleText};
    AppLogger logger{ring, console};

    // Each ring entry without its time stamp: "W message | error".
    std::vector<std::string> entries() const {
        std::vector<std::string> result;
        for (const std::string& line : ring.recent(AppLogBuffer::kMaxLines)) {
            const auto timeEnd = line.find(' ');
            result.push_back(timeEnd == std::string::npos ? line : line.substr(timeEnd + 1));
        }
        return result;
    }

    // Only the messages: no time, level or error.
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const std::string& entry : entries()) {
            std::string message = entry.size() > 2 ? entry.substr(2) : entry;
            const auto errorStart = message.find(" | ");
            result.push_back(errorStart == std::string::npos ? message : message.substr(0, errorStart));
        }
        return result;
    }
};

}  // namespace quorvel::boot::testing
