#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/async/scheduler.h"
#include "core/telemetry/local_date_time.h"

namespace quorvel::documents {

// The time texts of the offline cache's timestamps and snapshots: local time in `zone`, ISO-8601
// without a zone designator, "2024-03-05T14:07:09.120", with three more digits when the
// microseconds are not zero ("2024-03-05T14:07:09.120450").
std::string formatLocalTimestamp(WallClock::TimePoint instant, const LocalTimeZone& zone);

// Reads such a text back (local time in `zone`; a text with "Z" or an offset names its instant);
// none for anything that is not ISO-8601.
std::optional<WallClock::TimePoint> parseLocalTimestamp(std::string_view text, const LocalTimeZone& zone);

}  // namespace quorvel::documents
