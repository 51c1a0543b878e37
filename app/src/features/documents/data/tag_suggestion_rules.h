#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/documents/data/tag_suggestion_models.h"

// The keyword table behind the library's tag suggestions and the pure steps of one run; the
// service adds the stored preferences and the clock.
namespace quorvel::documents::tag_rules {

inline constexpr std::size_t kMaxSuggestions = 8;
inline constexpr double kAcceptedBonus = 0.1;
inline constexpr double kRejectedPenalty = 0.15;
// A tag rejected more often than this and never accepted is no longer suggested.
inline constexpr std::int64_t kRejectionsBeforeHiding = 3;
inline constexpr double kYearConfidence = 0.9;
inline constexpr std::string_view kYearReason = "Document year detected";

// The built-in rules in the order they are tried; built once, never changed.
const std::vector<TagRule>& defaultRules();

// Full Unicode lower-casing without a language; invalid UTF-8 turns into U+FFFD.
std::string lowerText(std::string_view utf8Text);

// The lower-cased raw text (when present and not empty), then, when the title is not empty, one
// blank and the lower-cased title.
std::string prepareText(const std::optional<std::string>& rawText, std::string_view title);

struct RuleMatch {
    double score = 0.0;
    std::string reason{};

    friend bool operator==(const RuleMatch&, const RuleMatch&) = default;
};

// Nothing when a negative keyword occurs or no keyword does; else base × (0.5 + 0.5 × found ÷
// keywords), clamped to 0..1. Occurrence is plain substring containment in `preparedText`.
std::optional<RuleMatch> matchRule(const TagRule& rule, std::string_view preparedText);

// "Found \"x\"", "Found: a, b" (two or three) or "Found 4 matching keywords".
std::string reasonFor(const std::vector<std::string>& foundKeywords);

// The year 2010 to 2029 that stands as a whole word most often in `text` (the first to occur
// among equal counts), else nothing. Word characters are ASCII letters, digits and "_".
std::optional<std::string> mostFrequentYear(std::string_view text);

// The year suggestion: the most frequent year of the text, else `creationYear`.
SuggestedTag yearSuggestion(std::string_view preparedText, int creationYear);

// One run over a prepared, non-empty text: rule suggestions bent by the learned counts, the year
// suggestion, sorted by confidence (stable), the first of each tag, at most kMaxSuggestions. The
// result's time is left for the caller.
TagSuggestionResult rank(std::string_view preparedText, const UserTagPreferences& preferences, int creationYear,
                         std::string documentId, const std::vector<TagRule>& rules = defaultRules());

}  // namespace quorvel::documents::tag_rules
