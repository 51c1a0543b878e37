#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/telemetry/local_date_time.h"
#include "features/search/data/parsed_query.h"
#include "features/search/data/semantic_query_model.h"

namespace quorvel::search {

struct SemanticQueryParserOptions {
    // Either may be absent (the default): the local reading then stands.
    std::shared_ptr<SemanticQueryModel> cloudModel{};
    std::shared_ptr<SemanticQueryModel> onDeviceModel{};
    // The effective AI mode, read once per parse; empty means `on`, the AI call guard's default.
    std::function<QueryAiMode()> aiMode{};
    // Diagnostic lines ("[SemanticParser] …"), debug only; empty drops them.
    std::function<void(std::string_view)> debugLog{};
};

// Turns one line of library search text into a ParsedQuery. The local rules always run; only
// when they found no filter at all may a language model read the query (on-device first, then
// the cloud, as the AI mode allows) and its answer is merged in. Never fails: every model error
// leaves the previous reading in place. Keeps no state between calls.
class SemanticQueryParser {
public:
    // Longer queries are cut to this many UTF-16 units before any rule runs.
    static constexpr std::size_t kMaxQueryUnits = 500;
    static constexpr int kOnDeviceMaxTokens = 256;
    static constexpr std::chrono::seconds kOnDeviceTimeout{15};
    static constexpr int kCloudMaxOutputTokens = SemanticQueryCloudModelSettings::kMaxOutputTokens;
    static constexpr std::chrono::seconds kCloudTimeout{10};
    // A model is consulted only below this confidence (the local rules give 0.3 without a filter).
    static constexpr double kEnrichBelowConfidence = 0.5;

    // Scheduler, clock and zone are borrowed and must outlive the parser and its parses.
    SemanticQueryParser(Scheduler& scheduler, const WallClock& clock, const LocalTimeZone& zone,
                        SemanticQueryParserOptions options = {});

    Future<ParsedQuery> parse(std::string_view query) const;

    // The rule-based reading alone (trimmed, cut, local rules); what parse starts from.
    ParsedQuery parseLocally(std::string_view query) const;

private:
    Future<ParsedQuery> enrichOnDevice(const ParsedQuery& result) const;
    Future<ParsedQuery> enrichInCloud(const ParsedQuery& result) const;
    Future<ParsedQuery> enrichWith(const std::shared_ptr<SemanticQueryModel>& model, const ParsedQuery& result,
                                   int maxTokens, Scheduler::Duration timeout, std::string failureLine) const;
    bool wantsEnrichment(const ParsedQuery& result) const;
    void debug(const std::string& line) const;

    Scheduler& scheduler_;
    const WallClock& clock_;
    const LocalTimeZone& zone_;
    SemanticQueryParserOptions options_;
};

}  // namespace quorvel::search
