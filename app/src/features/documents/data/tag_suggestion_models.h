#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/telemetry/local_date_time.h"
#include "features/documents/data/tag_suggestion_category.h"

// The values of the library's tag suggestions. Each has value equality (lists element by element,
// maps entry by entry), hash() and toString() "Name(field: value, …)" in declaration order.
namespace quorvel::documents {

// One rule of the suggestion table. Keywords are lower-case.
struct TagRule {
    std::string tag{};
    TagCategory category = TagCategory::custom;
    std::vector<std::string> keywords{};
    std::vector<std::string> negativeKeywords{};
    double baseConfidence = 0.0;
    // Room for finer rules; no built-in rule sets them and matching does not read them.
    std::optional<std::string> documentTypeMatch{};
    std::optional<std::string> amountPattern{};
    std::optional<std::string> datePattern{};

    // {"tag", "category", "keywords", "negative_keywords", "base_confidence"}; the optional
    // fields are not written.
    nlohmann::ordered_json toJson() const;
    std::string toString() const;
    std::size_t hash() const;

    friend bool operator==(const TagRule&, const TagRule&) = default;
};

// One suggestion of a run.
struct SuggestedTag {
    std::string tag{};
    TagCategory category = TagCategory::custom;
    double confidence = 0.0;  // 0 to 1, after the learned adjustment
    std::string reason{};
    bool isUserAccepted = false;
    bool isUserRejected = false;

    // {"tag", "category", "confidence", "reason", "is_user_accepted", "is_user_rejected"}.
    nlohmann::ordered_json toJson() const;
    std::string toString() const;
    std::size_t hash() const;

    friend bool operator==(const SuggestedTag&, const SuggestedTag&) = default;
};

// The answer of one suggestion run.
struct TagSuggestionResult {
    std::vector<SuggestedTag> suggestions{};  // at most 8, highest confidence first
    LocalDateTime analyzedAt{};
    std::string documentId{};
    // Table rules that matched, including those whose suggestion was held back.
    std::int64_t totalRulesMatched = 0;

    // {"suggestions", "analyzed_at" (local time, no zone suffix), "document_id",
    // "total_rules_matched"}.
    nlohmann::ordered_json toJson() const;
    std::string toString() const;
    std::size_t hash() const;

    friend bool operator==(const TagSuggestionResult&, const TagSuggestionResult&) = default;
};

// A stored preferences entry that cannot be read: not JSON, not an object, or a value of the
// wrong kind.
class TagPreferencesFormatError : public std::runtime_error {
public:
    explicit TagPreferencesFormatError(const std::string& message) : std::runtime_error(message) {}
};

// What the suggestions learned from the user's choices. Tags are counted by their exact text.
struct UserTagPreferences {
    std::map<std::string, std::int64_t> acceptedTags{};
    std::map<std::string, std::int64_t> rejectedTags{};
    // Kept and written back unchanged; the suggestions do not read them.
    std::vector<std::string> favoriteTags{};
    std::vector<std::string> hiddenCategories{};
    std::optional<LocalDateTime> lastUpdated{};

    // {"accepted_tags", "rejected_tags", "favorite_tags", "hidden_categories", "last_updated"
    // (local time without zone suffix; left out when there is none)}.
    nlohmann::ordered_json toJson() const;
    // Missing or null members take the empty value; any number is a count, truncated towards zero.
    // A "last_updated" without a zone is local time in `zone`. Throws TagPreferencesFormatError.
    static UserTagPreferences fromJson(const nlohmann::json& json, const LocalTimeZone& zone);
    // The stored text read as above; throws TagPreferencesFormatError, also for text that is not JSON.
    static UserTagPreferences fromStoredText(std::string_view text, const LocalTimeZone& zone);

    std::int64_t acceptedCount(const std::string& tag) const;
    std::int64_t rejectedCount(const std::string& tag) const;

    std::string toString() const;
    std::size_t hash() const;

    friend bool operator==(const UserTagPreferences&, const UserTagPreferences&) = default;
};

// A tag with its confidence, as the AI smart tagging proposes it.
struct TagSuggestion {
    std::string tag{};
    double confidence = 0.0;

    // {"tag", "confidence"}.
    nlohmann::ordered_json toMap() const;

    friend bool operator==(const TagSuggestion&, const TagSuggestion&) = default;
};

}  // namespace quorvel::documents
