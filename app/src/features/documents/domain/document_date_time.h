#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/async/scheduler.h"
#include "core/telemetry/local_date_time.h"

namespace quorvel::documents {

// A moment of a document record, to the microsecond (UTC instant). The cloud database keeps the
// same precision, so both stored forms keep it exactly.
using DocumentDateTime = WallClock::TimePoint;

// "2024-03-05T14:07:09.120Z": milliseconds always, three more digits when the microseconds are not
// zero. Years outside 0..9999 are written with a sign and six digits ("+012345-…", "-000001-…").
std::string formatDocumentDateTime(DocumentDateTime time);

// Reads what formatDocumentDateTime writes and the usual ISO-8601 variants: a date alone, "T" or a
// blank before the time, seconds or a fraction left out (fraction digits past the microseconds are
// dropped), "Z" or an offset "+hh", "+hhmm", "+hh:mm". A text without a zone is local time in
// `zone`. Fields out of range, a moment more than 100,000,000 days from 1970-01-01 (about the
// years -271821 to 275760) or any other text give nothing; never throws.
std::optional<DocumentDateTime> parseDocumentDateTime(std::string_view text, const LocalTimeZone& zone);
// The same with the process's time zone.
std::optional<DocumentDateTime> parseDocumentDateTime(std::string_view text);

}  // namespace quorvel::documents
