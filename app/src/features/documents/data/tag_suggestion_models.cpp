#include "features/documents/data/tag_suggestion_models.h"

#include <cmath>
#include <functional>

#include "features/documents/data/number_text.h"
#include "features/documents/data/offline_local_time.h"

namespace quorvel::documents {

namespace {

constexpr std::string_view kAcceptedKey = "accepted_tags";
constexpr std::string_view kRejectedKey = "rejected_tags";
constexpr std::string_view kFavoriteKey = "favorite_tags";
constexpr std::string_view kHiddenKey = "hidden_categories";
constexpr std::string_view kLastUpdatedKey = "last_updated";

class Hasher {
public:
    template <class T>
    Hasher& add(const T& value) {
        mix(std::hash<T>{}(value));
        return *this;
    }
    Hasher& add(const std::vector<std::string>& values) {
        add(values.size());
        for (const std::string& value : values) {
            add(value);
        }
        return *this;
    }
    Hasher& add(const std::map<std::string, std::int64_t>& values) {
        add(values.size());
        for (const auto& [key, count] : values) {
            add(key).add(count);
        }
        return *this;
    }
    Hasher& add(const std::optional<std::string>& value) {
        add(value.has_value());
        return value ? add(*value) : *this;
    }
    Hasher& add(const LocalDateTime& value) {
        return add(value.instant.time_since_epoch().count()).add(value.utcOffset.count());
    }
    std::size_t value() const { return seed_; }

private:
    void mix(std::size_t hash) { seed_ ^= hash + 0x9e3779b97f4a7c15ULL + (seed_ << 6) + (seed_ >> 2); }

    std::size_t seed_ = 0;
};

std::string listText(const std::vector<std::string>& values) {
    std::string text = "[";
    for (std::size_t index = 0; index < values.size(); ++index) {
        text += (index == 0 ? "" : ", ") + values[index];
    }
    return text + "]";
}

std::string mapText(const std::map<std::string, std::int64_t>& values) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, count] : values) {
        text += (first ? "" : ", ") + key + ": " + std::to_string(count);
        first = false;
    }
    return text + "}";
}

std::string optionalText(const std::optional<std::string>& value) { return value ? *value : "null"; }

std::string categoryText(TagCategory category) { return "TagCategory." + std::string(tagCategoryName(category)); }

std::string localText(const LocalDateTime& time) {
    return formatLocalTimestamp(time.instant, FixedOffsetTimeZone(time.utcOffset));
}

std::string boolText(bool value) { return value ? "true" : "false"; }

const nlohmann::json* memberOf(const nlohmann::json& json, std::string_view key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

std::int64_t countOf(const nlohmann::json& value, std::string_view key) {
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (!value.is_number()) {
        throw TagPreferencesFormatError("a count in \"" + std::string(key) + "\" is not a number");
    }
    const double number = std::trunc(value.get<double>());
    constexpr double kLimit = 9.2e18;  // inside the int64 range
    if (!(std::abs(number) < kLimit)) {
        return number < 0 ? -static_cast<std::int64_t>(kLimit) : static_cast<std::int64_t>(kLimit);
    }
    return static_cast<std::int64_t>(number);
}

std::map<std::string, std::int64_t> countsOf(const nlohmann::json& json, std::string_view key) {
    std::map<std::string, std::int64_t> counts;
    const nlohmann::json* member = memberOf(json, key);
    if (member == nullptr) {
        return counts;
    }
    if (!member->is_object()) {
        throw TagPreferencesFormatError("\"" + std::string(key) + "\" is not an object");
    }
    for (const auto& [tag, count] : member->items()) {
        counts[tag] = countOf(count, key);
    }
    return counts;
}

std::vector<std::string> textsOf(const nlohmann::json& json, std::string_view key) {
    std::vector<std::string> texts;
    const nlohmann::json* member = memberOf(json, key);
    if (member == nullptr) {
        return texts;
    }
    if (!member->is_array()) {
        throw TagPreferencesFormatError("\"" + std::string(key) + "\" is not a list");
    }
    for (const nlohmann::json& item : *member) {
        if (!item.is_string()) {
            throw TagPreferencesFormatError("\"" + std::string(key) + "\" holds a value that is not text");
        }
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

}  // namespace

// ---- TagRule ---------------------------------------------------------------------------------

nlohmann::ordered_json TagRule::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["tag"] = tag;
    json["category"] = tagCategoryName(category);
    json["keywords"] = keywords;
    json["negative_keywords"] = negativeKeywords;
    json["base_confidence"] = baseConfidence;
    return json;
}

std::string TagRule::toString() const {
    return "TagRule(tag: " + tag + ", category: " + categoryText(category) + ", keywords: " + listText(keywords) +
           ", negativeKeywords: " + listText(negativeKeywords) +
           ", baseConfidence: " + roundTripNumberText(baseConfidence) +
           ", documentTypeMatch: " + optionalText(documentTypeMatch) + ", amountPattern: " +
           optionalText(amountPattern) + ", datePattern: " + optionalText(datePattern) + ")";
}

std::size_t TagRule::hash() const {
    return Hasher()
        .add(tag)
        .add(category)
        .add(keywords)
        .add(negativeKeywords)
        .add(baseConfidence)
        .add(documentTypeMatch)
        .add(amountPattern)
        .add(datePattern)
        .value();
}

// ---- SuggestedTag ----------------------------------------------------------------------------

nlohmann::ordered_json SuggestedTag::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["tag"] = tag;
    json["category"] = tagCategoryName(category);
    json["confidence"] = confidence;
    json["reason"] = reason;
    json["is_user_accepted"] = isUserAccepted;
    json["is_user_rejected"] = isUserRejected;
    return json;
}

std::string SuggestedTag::toString() const {
    return "SuggestedTag(tag: " + tag + ", category: " + categoryText(category) +
           ", confidence: " + roundTripNumberText(confidence) + ", reason: " + reason +
           ", isUserAccepted: " + boolText(isUserAccepted) + ", isUserRejected: " + boolText(isUserRejected) + ")";
}

std::size_t SuggestedTag::hash() const {
    return Hasher().add(tag).add(category).add(confidence).add(reason).add(isUserAccepted).add(isUserRejected).value();
}

// ---- TagSuggestionResult ---------------------------------------------------------------------

nlohmann::ordered_json TagSuggestionResult::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SuggestedTag& suggestion : suggestions) {
        list.push_back(suggestion.toJson());
    }
    json["suggestions"] = std::move(list);
    json["analyzed_at"] = localText(analyzedAt);
    json["document_id"] = documentId;
    json["total_rules_matched"] = totalRulesMatched;
    return json;
}

std::string TagSuggestionResult::toString() const {
    std::string list = "[";
    for (std::size_t index = 0; index < suggestions.size(); ++index) {
        list += (index == 0 ? "" : ", ") + suggestions[index].toString();
    }
    return "TagSuggestionResult(suggestions: " + list + "], analyzedAt: " + localText(analyzedAt) +
           ", documentId: " + documentId + ", totalRulesMatched: " + std::to_string(totalRulesMatched) + ")";
}

std::size_t TagSuggestionResult::hash() const {
    Hasher hasher;
    hasher.add(suggestions.size());
    for (const SuggestedTag& suggestion : suggestions) {
        hasher.add(suggestion.hash());
    }
    return hasher.add(analyzedAt).add(documentId).add(totalRulesMatched).value();
}

// ---- UserTagPreferences ----------------------------------------------------------------------

nlohmann::ordered_json UserTagPreferences::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    nlohmann::ordered_json accepted = nlohmann::ordered_json::object();
    for (const auto& [tag, count] : acceptedTags) {
        accepted[tag] = count;
    }
    nlohmann::ordered_json rejected = nlohmann::ordered_json::object();
    for (const auto& [tag, count] : rejectedTags) {
        rejected[tag] = count;
    }
    json[kAcceptedKey] = std::move(accepted);
    json[kRejectedKey] = std::move(rejected);
    json[kFavoriteKey] = favoriteTags;
    json[kHiddenKey] = hiddenCategories;
    if (lastUpdated) {
        json[kLastUpdatedKey] = localText(*lastUpdated);
    }
    return json;
}

UserTagPreferences UserTagPreferences::fromJson(const nlohmann::json& json, const LocalTimeZone& zone) {
    if (!json.is_object()) {
        throw TagPreferencesFormatError("the tag preferences are not an object");
    }
    UserTagPreferences preferences;
    preferences.acceptedTags = countsOf(json, kAcceptedKey);
    preferences.rejectedTags = countsOf(json, kRejectedKey);
    preferences.favoriteTags = textsOf(json, kFavoriteKey);
    preferences.hiddenCategories = textsOf(json, kHiddenKey);
    if (const nlohmann::json* member = memberOf(json, kLastUpdatedKey)) {
        if (!member->is_string()) {
            throw TagPreferencesFormatError("\"last_updated\" is not text");
        }
        const auto instant = parseLocalTimestamp(member->get_ref<const std::string&>(), zone);
        if (!instant) {
            throw TagPreferencesFormatError("\"last_updated\" is not a date-time");
        }
        preferences.lastUpdated = LocalDateTime::at(*instant, zone);
    }
    return preferences;
}

UserTagPreferences UserTagPreferences::fromStoredText(std::string_view text, const LocalTimeZone& zone) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        throw TagPreferencesFormatError("the tag preferences are not JSON");
    }
    return fromJson(json, zone);
}

std::int64_t UserTagPreferences::acceptedCount(const std::string& tag) const {
    const auto found = acceptedTags.find(tag);
    return found == acceptedTags.end() ? 0 : found->second;
}

std::int64_t UserTagPreferences::rejectedCount(const std::string& tag) const {
    const auto found = rejectedTags.find(tag);
    return found == rejectedTags.end() ? 0 : found->second;
}

std::string UserTagPreferences::toString() const {
    return "UserTagPreferences(acceptedTags: " + mapText(acceptedTags) + ", rejectedTags: " + mapText(rejectedTags) +
           ", favoriteTags: " + listText(favoriteTags) + ", hiddenCategories: " + listText(hiddenCategories) +
           ", lastUpdated: " + (lastUpdated ? localText(*lastUpdated) : std::string("null")) + ")";
}

std::size_t UserTagPreferences::hash() const {
    Hasher hasher;
    hasher.add(acceptedTags).add(rejectedTags).add(favoriteTags).add(hiddenCategories).add(lastUpdated.has_value());
    if (lastUpdated) {
        hasher.add(*lastUpdated);
    }
    return hasher.value();
}

// ---- TagSuggestion ---------------------------------------------------------------------------

nlohmann::ordered_json TagSuggestion::toMap() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["tag"] = tag;
    json["confidence"] = confidence;
    return json;
}

}  // namespace quorvel::documents
