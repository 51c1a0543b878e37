#pragma once

#include <string>

#include "core/async/scheduler.h"

namespace quorvel {

// UTC ISO-8601 with milliseconds, plus microseconds only when the sub-millisecond part is
// not zero: 2025-03-04T09:15:02.123Z or 2025-03-04T09:15:02.123456Z.
std::string formatLogTime(WallClock::TimePoint time);

}  // namespace quorvel
