#include "features/search/data/saved_search_query.h"

#include <array>
#include <charconv>
#include <utility>

#include "features/search/data/query_text.h"

namespace quorvel::search {
namespace {

using documents::DocumentDateTime;

constexpr std::array<std::pair<DocumentSearchMode, std::string_view>, 4> kModeNames{{
    {DocumentSearchMode::keyword, "keyword"},
    {DocumentSearchMode::semantic, "semantic"},
    {DocumentSearchMode::hybrid, "hybrid"},
    {DocumentSearchMode::naturalLanguage, "naturalLanguage"},
}};

constexpr std::array<std::pair<DocumentSearchSort, std::string_view>, 6> kSortNames{{
    {DocumentSearchSort::relevance, "relevance"},
    {DocumentSearchSort::newest, "newest"},
    {DocumentSearchSort::oldest, "oldest"},
    {DocumentSearchSort::amountHighToLow, "amountHighToLow"},
    {DocumentSearchSort::amountLowToHigh, "amountLowToHigh"},
    {DocumentSearchSort::dueSoonest, "dueSoonest"},
}};

template <class E, std::size_t N>
std::string_view nameIn(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [member, name] : names) {
        if (member == value) {
            return name;
        }
    }
    return {};
}

template <class E, std::size_t N>
std::optional<E> memberIn(const std::array<std::pair<E, std::string_view>, N>& names, std::string_view name) {
    for (const auto& [member, memberName] : names) {
        if (memberName == name) {
            return member;
        }
    }
    return std::nullopt;
}

const nlohmann::json* field(const nlohmann::json& json, const char* key) {
    const auto found = json.find(key);
    return found == json.end() ? nullptr : &*found;
}

bool isBlank(const std::string& text) { return query_text::trim(query_text::utf16(text)).empty(); }

std::optional<std::string> readText(const nlohmann::json& json, const char* key) {
    const nlohmann::json* value = field(json, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    const auto& text = value->get_ref<const std::string&>();
    return isBlank(text) ? std::nullopt : std::optional<std::string>(text);
}

std::vector<std::string> readTexts(const nlohmann::json& json, const char* key) {
    std::vector<std::string> texts;
    const nlohmann::json* value = field(json, key);
    if (value == nullptr || !value->is_array()) {
        return texts;
    }
    for (const nlohmann::json& element : *value) {
        if (element.is_string() && !isBlank(element.get_ref<const std::string&>())) {
            texts.push_back(element.get<std::string>());
        }
    }
    return texts;
}

template <class E, class Named>
std::vector<E> readNames(const nlohmann::json& json, const char* key, Named named) {
    std::vector<E> members;
    const nlohmann::json* value = field(json, key);
    if (value == nullptr || !value->is_array()) {
        return members;
    }
    for (const nlohmann::json& element : *value) {
        if (element.is_string()) {
            if (const std::optional<E> member = named(element.get_ref<const std::string&>())) {
                members.push_back(*member);
            }
        }
    }
    return members;
}

std::optional<double> readNumber(const nlohmann::json& json, const char* key) {
    const nlohmann::json* value = field(json, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number()) {
        return value->get<double>();
    }
    if (!value->is_string()) {
        return std::nullopt;
    }
    const std::string text = query_text::utf8(query_text::trim(query_text::utf16(value->get_ref<const std::string&>())));
    double number = 0.0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || rest != end) {
        return std::nullopt;
    }
    return number;
}

std::optional<DocumentDateTime> readDate(const nlohmann::json& json, const char* key) {
    const nlohmann::json* value = field(json, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return documents::parseDocumentDateTime(value->get_ref<const std::string&>());
}

nlohmann::ordered_json textOrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}
nlohmann::ordered_json numberOrNull(const std::optional<double>& number) {
    return number ? nlohmann::ordered_json(*number) : nlohmann::ordered_json(nullptr);
}
nlohmann::ordered_json dateOrNull(const std::optional<DocumentDateTime>& date) {
    return date ? nlohmann::ordered_json(documents::formatDocumentDateTime(*date)) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::string_view documentSearchModeName(DocumentSearchMode mode) { return nameIn(kModeNames, mode); }
std::optional<DocumentSearchMode> documentSearchModeNamed(std::string_view name) { return memberIn(kModeNames, name); }
std::string_view documentSearchSortName(DocumentSearchSort sort) { return nameIn(kSortNames, sort); }
std::optional<DocumentSearchSort> documentSearchSortNamed(std::string_view name) { return memberIn(kSortNames, name); }

const DocumentSearchFilters& DocumentSearchFilters::empty() {
    static const DocumentSearchFilters filters{};
    return filters;
}

nlohmann::ordered_json DocumentSearchFilters::toJson() const {
    nlohmann::ordered_json typeNames = nlohmann::ordered_json::array();
    for (const documents::DocumentType type : types) {
        typeNames.push_back(std::string(documents::documentTypeName(type)));
    }
    nlohmann::ordered_json statusNames = nlohmann::ordered_json::array();
    for (const documents::DocumentStatus status : statuses) {
        statusNames.push_back(std::string(documents::documentStatusName(status)));
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["ownerId"] = textOrNull(ownerId);
    json["folderId"] = textOrNull(folderId);
    json["types"] = std::move(typeNames);
    json["tags"] = tags;
    json["statuses"] = std::move(statusNames);
    json["createdFrom"] = dateOrNull(createdFrom);
    json["createdTo"] = dateOrNull(createdTo);
    json["amountMin"] = numberOrNull(amountMin);
    json["amountMax"] = numberOrNull(amountMax);
    json["signerId"] = textOrNull(signerId);
    json["customerId"] = textOrNull(customerId);
    json["dueFrom"] = dateOrNull(dueFrom);
    json["dueTo"] = dateOrNull(dueTo);
    return json;
}

DocumentSearchFilters DocumentSearchFilters::fromJson(const nlohmann::json& json) {
    DocumentSearchFilters filters;
    if (!json.is_object()) {
        return filters;
    }
    filters.ownerId = readText(json, "ownerId");
    filters.folderId = readText(json, "folderId");
    filters.types = readNames<documents::DocumentType>(
        json, "types", [](std::string_view name) { return documents::documentTypeNamed(name); });
    filters.tags = readTexts(json, "tags");
    filters.statuses = readNames<documents::DocumentStatus>(
        json, "statuses", [](std::string_view name) { return documents::documentStatusNamed(name); });
    filters.createdFrom = readDate(json, "createdFrom");
    filters.createdTo = readDate(json, "createdTo");
    filters.amountMin = readNumber(json, "amountMin");
    filters.amountMax = readNumber(json, "amountMax");
    filters.signerId = readText(json, "signerId");
    filters.customerId = readText(json, "customerId");
    filters.dueFrom = readDate(json, "dueFrom");
    filters.dueTo = readDate(json, "dueTo");
    return filters;
}

nlohmann::ordered_json DocumentSearchQuery::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["rawQuery"] = rawQuery;
    json["mode"] = std::string(documentSearchModeName(mode));
    json["filters"] = filters.toJson();
    json["sort"] = std::string(documentSearchSortName(sort));
    json["createdAt"] = dateOrNull(createdAt);
    return json;
}

DocumentSearchQuery DocumentSearchQuery::fromJson(const nlohmann::json& json) {
    DocumentSearchQuery query;
    if (!json.is_object()) {
        return query;
    }
    if (const nlohmann::json* raw = field(json, "rawQuery"); raw != nullptr && raw->is_string() &&
                                                     !isBlank(raw->get_ref<const std::string&>())) {
        query.rawQuery = raw->get<std::string>();
    }
    if (const nlohmann::json* mode = field(json, "mode"); mode != nullptr && mode->is_string()) {
        query.mode = documentSearchModeNamed(mode->get_ref<const std::string&>()).value_or(DocumentSearchMode::hybrid);
    }
    if (const nlohmann::json* filters = field(json, "filters"); filters != nullptr && filters->is_object()) {
        query.filters = DocumentSearchFilters::fromJson(*filters);
    }
    if (const nlohmann::json* sort = field(json, "sort"); sort != nullptr && sort->is_string()) {
        query.sort = documentSearchSortNamed(sort->get_ref<const std::string&>()).value_or(DocumentSearchSort::relevance);
    }
    query.createdAt = readDate(json, "createdAt");
    return query;
}

}  // namespace quorvel::search
