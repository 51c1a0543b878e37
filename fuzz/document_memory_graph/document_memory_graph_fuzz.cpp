// The memory graph reads a stored graph from the cloud record (any JSON a device may have written)
// and extracts entities from a document's text; the shared file name comes from any path or
// address. Any bytes must give a result, never a crash or a hang.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/logging/fake_wall_clock.h"
#include "features/documents/data/document_memory_graph.h"
#include "features/documents/data/document_memory_graph_extraction.h"
#include "features/documents/data/share_file_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    static const FakeWallClock clock{WallClock::TimePoint(std::chrono::seconds(1'800'000'000))};
    static const documents::DocumentMemoryGraphExtractionService service(clock);

    const std::string input(reinterpret_cast<const char*>(data), size);
    const nlohmann::json json = nlohmann::json::parse(input, nullptr, false);
    if (!json.is_discarded()) {
        const auto graph = documents::DocumentMemoryGraph::fromJson(json);
        static_cast<void>(graph.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    documents::Document document;
    document.id = "d1";
    document.type = documents::DocumentType::invoice;
    document.rawText = input;
    const auto extracted = service.extract(document);
    static_cast<void>(extracted.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));

    const std::string name = documents::shareFileNameFor(input);
    if (name.empty()) {
        __builtin_trap();
    }
    return 0;
}
