// Arbitrary bytes as a library search query and as a language model's answer about it: the
// local reading must keep its invariants, the relational hints must stay consistent, the
// answer must merge or be refused with QueryEnrichmentError, and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "features/search/data/query_local_parser.h"
#include "features/search/data/relational_query_extractor.h"
#include "features/search/data/semantic_query_enrichment.h"
#include "features/search/data/semantic_query_parser.h"
#include "regex/utf16.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel;
    using namespace quorvel::search;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const QueryClockReading clock{{2026, 1, 15, 10}, {2026, 1, 8, 10}, {2026, 1, 14, 10}};
    const std::string query = regex::toUtf8(regex::truncateUtf16(regex::toUtf16(bytes),
                                                                  SemanticQueryParser::kMaxQueryUnits));
    const ParsedQuery local = QueryLocalParser::parse(query, clock);
    check(local.rawQuery() == query);
    check(local.confidence() == (local.hasStructuredFilters() ? 0.8 : 0.3));
    check(!local.aiEnriched());
    for (const std::string& keyword : local.keywords()) {
        check(!keyword.empty());
    }
    if (local.dateRange() && local.dateRange()->start.year >= 1000 && local.dateRange()->start.year <= 9999) {
        check(local.dateRange()->start.month >= 1 && local.dateRange()->start.month <= 12);
    }
    local.toJson().dump();

    const RelationalQueryHints hints = RelationalQueryExtractor::extract(bytes);
    check(hints.personName.has_value() == !hints.matchedText.empty());
    RelationalQueryExtractor::tokensToStrip(hints);

    try {
        const ParsedQuery merged = SemanticQueryEnrichment::apply(local, bytes);
        check(merged == local || merged.aiEnriched());
        merged.toJson().dump();
    } catch (const QueryEnrichmentError&) {
    }
    return 0;
}
