// The document memory reads a document's text and title, which come from outside: any bytes must
// give a record (never a crash, a hang or an invalid result), and the record's JSON forms must
// be writable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/logging/fake_wall_clock.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/data/document_memory_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    static const FakeWallClock clock{WallClock::TimePoint(std::chrono::seconds(1'800'000'000))};
    static const FixedOffsetTimeZone zone{std::chrono::hours(1)};
    static const documents::DocumentMemoryService service(clock, zone);

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line is the title, the rest the text.
    const std::size_t newline = input.find('\n');
    const std::string_view title = input.substr(0, newline);
    const std::string text = newline == std::string_view::npos ? std::string() : std::string(input.substr(newline + 1));
    const auto record = service.buildMemory(documents::DocumentType::other, static_cast<std::int64_t>(size),
                                            std::string("application/pdf"), text, title);
    static_cast<void>(record.toJson(zone).dump());
    static_cast<void>(record.indexJson(zone).dump());
    return 0;
}
