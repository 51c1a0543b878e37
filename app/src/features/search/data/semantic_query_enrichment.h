#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "features/search/data/parsed_query.h"

namespace quorvel::search {

// A model's JSON answer whose fields have the wrong kind ("keywords" not a list, "amountMin"
// not a number). The enrichment step absorbs it and keeps the result it had.
class QueryEnrichmentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading a language model's answer about a library query into a ParsedQuery.
class SemanticQueryEnrichment {
public:
    static constexpr double kMergedConfidence = 0.75;
    // Deeper answers are no query reading; refused before the JSON parser sees them.
    static constexpr std::size_t kMaxAnswerNesting = 32;

    SemanticQueryEnrichment() = delete;

    // The prompt both models get: the query, then the list of fields to answer with.
    static std::string prompt(std::string_view rawQuery);

    // The answer without ```json fences, decoded; nothing unless it is a JSON object.
    static std::optional<nlohmann::json> decodeAnswer(std::string_view answer);

    // `result` with the model's fields added where it had none; aiEnriched, confidence 0.75.
    // Throws QueryEnrichmentError for fields of the wrong kind.
    static ParsedQuery merge(const ParsedQuery& result, const nlohmann::json& answer);

    // The whole step for one answer text: a blank answer or one that is no JSON object gives
    // `result` unchanged; otherwise merge (which may throw).
    static ParsedQuery apply(const ParsedQuery& result, std::string_view answer);
};

}  // namespace quorvel::search
