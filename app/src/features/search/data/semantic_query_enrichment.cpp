#include "features/search/data/semantic_query_enrichment.h"

#include <algorithm>
#include <vector>

#include "features/search/data/query_date_rules.h"
#include "features/search/data/query_text.h"
#include "regex/regex.h"
#include "text/json_nesting.h"

namespace quorvel::search {
namespace {

constexpr std::string_view kInstructions =
    "You are a document search query parser. Given a user's search query, extract:\n"
    "- \"keywords\": list of relevant search terms (strings)\n"
    "- \"dateRange\": {\"start\": \"YYYY-MM-DD\", \"end\": \"YYYY-MM-DD\"} or null\n"
    "- \"amountMin\": number or null\n"
    "- \"amountMax\": number or null\n"
    "- \"docType\": one of [invoice, receipt, contract, letter, form, id, certificate, other] or null\n"
    "- \"tags\": list of category tags (strings)\n"
    "- \"personName\": person name string or null (e.g. signer name)\n"
    "- \"actionIntent\": one of [signed, created, sent, received] or null\n"
    "\n"
    "Respond with ONLY valid JSON, no markdown.\n";

// A JSON value as text: strings as they are, anything else in its JSON form.
std::string textOf(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

const nlohmann::json* field(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A list field as lower-case texts; absent or null is empty, anything else but a list throws.
std::vector<std::string> lowerTexts(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = field(object, key);
    std::vector<std::string> texts;
    if (value == nullptr || value->is_null()) {
        return texts;
    }
    if (!value->is_array()) {
        throw QueryEnrichmentError(std::string("\"") + key + "\" is not a list");
    }
    for (const nlohmann::json& element : *value) {
        texts.push_back(query_text::lower(std::string_view(textOf(element))));
    }
    return texts;
}

std::optional<double> optionalNumber(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = field(object, key);
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        throw QueryEnrichmentError(std::string("\"") + key + "\" is not a number");
    }
    return value->get<double>();
}

const std::string* optionalText(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = field(object, key);
    return value != nullptr && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

void appendMissing(std::vector<std::string>& list, const std::vector<std::string>& more) {
    for (const std::string& item : more) {
        if (std::find(list.begin(), list.end(), item) == list.end()) {
            list.push_back(item);
        }
    }
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string withoutFences(std::string_view answer) {
    static const regex::Regex opener(R"(^```json\s*)", {.multiline = true});
    static const regex::Regex closer(R"(```\s*$)", {.multiline = true});
    const auto nothing = [](const regex::RegexMatch&) { return std::string(); };
    return closer.replaceAll(opener.replaceAll(answer, nothing), nothing);
}

}  // namespace

std::string SemanticQueryEnrichment::prompt(std::string_view rawQuery) {
    std::string text = "Query: \"";
    text += rawQuery;
    text += "\"\n";
    text += kInstructions;
    return text;
}

std::optional<nlohmann::json> SemanticQueryEnrichment::decodeAnswer(std::string_view answer) {
    std::string cleaned;
    try {
        cleaned = withoutFences(answer);
    } catch (const regex::RegexLimitError&) {
        return std::nullopt;
    }
    const std::u16string trimmed16 = std::u16string(query_text::trim(query_text::utf16(cleaned)));
    const std::string trimmed = query_text::utf8(trimmed16);
    if (!text::jsonNestingWithin(trimmed, kMaxAnswerNesting)) {
        return std::nullopt;
    }
    nlohmann::json decoded = nlohmann::json::parse(trimmed, nullptr, false);
    if (decoded.is_discarded() || !decoded.is_object()) {
        return std::nullopt;
    }
    return decoded;
}

ParsedQuery SemanticQueryEnrichment::merge(const ParsedQuery& result, const nlohmann::json& answer) {
    if (!answer.is_object()) {
        throw QueryEnrichmentError("the answer is not an object");
    }
    ParsedQuery::Fields fields = result.fields();

    const std::vector<std::string> modelKeywords = lowerTexts(answer, "keywords");
    appendMissing(fields.keywords, modelKeywords);
    const std::vector<std::string> modelTags = lowerTexts(answer, "tags");
    const std::optional<double> amountMin = optionalNumber(answer, "amountMin");
    const std::optional<double> amountMax = optionalNumber(answer, "amountMax");

    std::vector<std::string> newLabels;
    if (!fields.dateRange) {
        const nlohmann::json* range = field(answer, "dateRange");
        if (range != nullptr && range->is_object()) {
            const nlohmann::json* start = field(*range, "start");
            const nlohmann::json* end = field(*range, "end");
            const auto startDate = readQueryDate(start != nullptr ? textOf(*start) : "");
            const auto endDate = readQueryDate(end != nullptr ? textOf(*end) : "");
            if (startDate && endDate) {
                fields.dateRange = QueryDateRange{*startDate, *endDate};
                newLabels.push_back(fields.dateRange->label());
            }
        }
    }
    if (!fields.amountRange && (amountMin || amountMax)) {
        fields.amountRange = AmountRange{.min = amountMin, .max = amountMax};
        newLabels.push_back(fields.amountRange->label());
    }
    if (!fields.docType) {
        if (const std::string* type = optionalText(answer, "docType")) {
            fields.docType = documents::documentTypeNamed(query_text::lower(std::string_view(*type)));
            if (fields.docType) {
                newLabels.push_back(upperAscii(documents::documentTypeName(*fields.docType)));
            }
        }
    }
    appendMissing(fields.tags, modelTags);
    fields.filterLabels.insert(fields.filterLabels.end(), newLabels.begin(), newLabels.end());

    if (!fields.personName) {
        if (const std::string* person = optionalText(answer, "personName")) {
            std::string name = query_text::utf8(query_text::trim(query_text::utf16(*person)));
            if (!name.empty()) {
                fields.filterLabels.push_back(name);
                fields.personName = std::move(name);
            }
        }
    }
    if (!fields.actionIntent) {
        if (const std::string* action = optionalText(answer, "actionIntent")) {
            fields.actionIntent = queryActionIntentNamed(query_text::lower(std::string_view(*action)));
            if (fields.actionIntent) {
                fields.filterLabels.emplace_back(queryActionIntentLabel(*fields.actionIntent));
            }
        }
    }
    if (fields.filterLabels.empty() && !modelKeywords.empty()) {
        fields.filterLabels.emplace_back("AI enhanced");
    }
    fields.aiEnriched = true;
    fields.confidence = kMergedConfidence;
    return ParsedQuery(std::move(fields));
}

ParsedQuery SemanticQueryEnrichment::apply(const ParsedQuery& result, std::string_view answer) {
    if (query_text::trim(query_text::utf16(answer)).empty()) {
        return result;
    }
    const std::optional<nlohmann::json> decoded = decodeAnswer(answer);
    if (!decoded) {
        return result;
    }
    return merge(result, *decoded);
}

}  // namespace quorvel::search
