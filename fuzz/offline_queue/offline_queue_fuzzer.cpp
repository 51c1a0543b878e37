// The stored offline queue as read back from the preferences: any text must decode without
// crashing, and what it decodes to must store and read back unchanged. Each text is also read
// as a date, whose written form must read back to the same time.
#include "core/offline_queue/local_date_time.h"
#include "core/offline_queue/pending_queue_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quorvel::QueueWarningSink quiet = [](std::string_view, std::string_view) {};

    // The first store may normalise (numbers too large for a double are written as null);
    // from then on storing and reading must not change anything.
    const std::string stored = quorvel::encodePendingQueue(quorvel::decodePendingQueue(text, quiet));
    const auto reread = quorvel::decodePendingQueue(stored, quiet);
    if (quorvel::encodePendingQueue(reread) != stored) {
        std::abort();
    }

    if (const auto time = quorvel::parseLocalDateTime(text)) {
        if (quorvel::parseLocalDateTime(quorvel::formatLocalDateTime(*time)) != time) {
            std::abort();
        }
    }
    return 0;
}
