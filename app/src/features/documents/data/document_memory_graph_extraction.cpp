#include "features/documents/data/document_memory_graph_extraction.h"

#include <string>
#include <vector>

#include "regex/utf16.h"
#include "shared/utils/text_trim.h"

namespace quorvel::documents {

namespace {

constexpr std::string_view kCompanyPattern = R"(\b[A-Z][A-Za-z0-9&.\- ]{2,40}\s(?:Inc|LLC|Ltd|GmbH|Corp)\b)";
constexpr std::string_view kAmountPattern =
    R"((?:\$|€|£)\s?\d{1,3}(?:,\d{3})*(?:\.\d{2})?|\b\d{1,3}(?:,\d{3})*(?:\.\d{2})?\s?(?:USD|EUR|GBP)\b)";
constexpr std::string_view kDatePattern =
    R"(\b(?:\d{1,2}[/-]\d{1,2}[/-]\d{2,4}|\d{4}-\d{2}-\d{2}|(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]*\s+\d{1,2},?\s+\d{4})\b)";
constexpr std::string_view kRenewalPattern = R"(\b(?:renew|renewal|auto[- ]?renew)\b)";
constexpr std::string_view kSignaturePattern = R"(\b(?:sign(?:ature)?\s+required|please\s+sign|e-?sign)\b)";

constexpr regex::RegexFlags kIgnoreCase{.caseInsensitive = true};

std::string joinedText(const Document& document) {
    std::string text = document.title;
    text += '\n';
    text += document.rawText.value_or(std::string());
    text += '\n';
    text += document.aiSummary.value_or(std::string());
    for (const auto& tag : document.tags) {
        text += '\n';
        text += tag;
    }
    return text;
}

// The ASCII digits and full stops of the text.
std::string digitsAndPoints(const std::string& text) {
    std::string kept;
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || c == '.') {
            kept += c;
        }
    }
    return kept;
}

// Every match; a search that hits the regex engine's budget counts as no match, since extraction
// never fails on text.
std::vector<regex::RegexMatch> allMatches(const regex::Regex& pattern, std::u16string_view text) {
    try {
        return pattern.findAll(text);
    } catch (const regex::RegexLimitError&) {
        return {};
    }
}

bool anyMatch(const regex::Regex& pattern, std::u16string_view text) {
    try {
        return pattern.matches(text);
    } catch (const regex::RegexLimitError&) {
        return false;
    }
}

}  // namespace

DocumentMemoryGraphExtractionService::DocumentMemoryGraphExtractionService(const WallClock& clock)
    : clock_(clock),
      company_(kCompanyPattern),
      amount_(kAmountPattern),
      date_(kDatePattern, kIgnoreCase),
      renewal_(kRenewalPattern, kIgnoreCase),
      signature_(kSignaturePattern, kIgnoreCase) {}

DocumentMemoryGraph DocumentMemoryGraphExtractionService::extract(const Document& document) const {
    DocumentMemoryGraph graph;
    const DocumentDateTime now = clock_.now();
    graph.generatedAt = now;

    const std::string text = joinedText(document);
    if (trimWhiteSpace(text).empty()) {
        return graph;
    }
    const std::u16string text16 = regex::toUtf16(text);

    auto addEntity = [&](std::string id, DocumentMemoryEntityType type, std::string label, double confidence) {
        DocumentMemoryEntity entity;
        entity.id = std::move(id);
        entity.type = type;
        entity.label = std::move(label);
        entity.sourceDocumentId = document.id;
        entity.confidence = confidence;
        entity.updatedAt = now;
        graph.entities.push_back(std::move(entity));
        return &graph.entities.back();
    };
    auto matchId = [&](std::string_view kind, const regex::RegexMatch& match) {
        return document.id + "-" + std::string(kind) + "-" + std::to_string(match.start());
    };
    auto label = [](const regex::RegexMatch& match) { return std::string(trimWhiteSpace(match.group())); };

    for (const auto& match : allMatches(company_, text16)) {
        addEntity(matchId("company", match), DocumentMemoryEntityType::company, label(match), kCompanyConfidence);
    }
    for (const auto& match : allMatches(amount_, text16)) {
        DocumentMemoryEntity* entity =
            addEntity(matchId("amount", match), DocumentMemoryEntityType::amount, label(match), kAmountConfidence);
        entity->normalizedValue = digitsAndPoints(match.group());
    }
    for (const auto& match : allMatches(date_, text16)) {
        addEntity(matchId("date", match), DocumentMemoryEntityType::date, label(match), kDateConfidence);
    }
    if (anyMatch(renewal_, text16)) {
        addEntity(document.id + "-renewal", DocumentMemoryEntityType::renewalTerm, "Renewal term detected",
                  kRenewalConfidence);
    }
    if (anyMatch(signature_, text16)) {
        addEntity(document.id + "-signature", DocumentMemoryEntityType::signature, "Signature required",
                  kSignatureConfidence);
    }

    if (document.type == DocumentType::invoice && document.metadata) {
        const auto linked = document.metadata->find(std::string(kLinkedContractKey));
        if (linked != document.metadata->end() && linked->second.is_string() &&
            !linked->second.get_ref<const std::string&>().empty()) {
            DocumentMemoryRelationship relationship;
            relationship.id = document.id + "-invoice-link";
            relationship.type = DocumentMemoryRelationshipType::invoiceToPayment;
            relationship.fromDocumentId = document.id;
            relationship.toDocumentId = linked->second.get<std::string>();
            relationship.confidence = kInvoiceLinkConfidence;
            relationship.updatedAt = now;
            graph.relationships.push_back(std::move(relationship));
        }
    }
    return graph;
}

}  // namespace quorvel::documents
