// Stored install times read back from the preferences file: whatever parses must write out and
// read back as the same instant.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/telemetry/local_date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quorvel::FixedOffsetTimeZone zone{std::chrono::hours{-7}};

    const auto instant = quorvel::parseIso8601(text, zone);
    if (!instant) {
        return 0;
    }
    const quorvel::LocalDateTime written{*instant, std::chrono::hours{3}};
    const auto again = quorvel::parseIso8601(written.toIso8601(), zone);
    if (!again || *again != *instant) {
        std::abort();
    }
    return 0;
}
