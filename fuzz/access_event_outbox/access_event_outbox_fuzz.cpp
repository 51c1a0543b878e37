// Arbitrary bytes as the stored access-event outbox. Reading never crashes; every event read
// writes back to an outbox form that reads back to the same event, and to a cloud record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "features/documents/data/access_event.h"
#include "features/documents/data/access_event_outbox.h"
#include "features/documents/data/access_event_sink.h"

namespace {

using namespace quorvel::documents;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto events = SharedPreferencesAccessEventOutbox::parse(text);
    for (const auto& event : events) {
        const std::string written =
            event.toJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        const auto again = SharedPreferencesAccessEventOutbox::parse("[" + written + "]");
        check(again.size() == 1);
        check(again[0].id == event.id && again[0].attempts == event.attempts && again[0].time == event.time);
        (void)AccessEventSink::recordData(event);
    }
    return 0;
}
