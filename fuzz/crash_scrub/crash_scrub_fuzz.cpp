// Arbitrary bytes, read as (possibly malformed) UTF-8 text, through crash report scrubbing
// and log line redaction: neither may crash, hang, or give more than 500 UTF-16 units.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/logging/crash_scrub.h"
#include "core/logging/log_redaction.h"
#include "regex/utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (quorvel::regex::utf16Length(quorvel::scrubForCrashReport(text)) > quorvel::kMaxRedactedLineUnits) {
        std::abort();
    }
    if (quorvel::regex::utf16Length(quorvel::redactLogLine(text)) > quorvel::kMaxRedactedLineUnits) {
        std::abort();
    }
    quorvel::templateRoute(text);
    return 0;
}
