#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/telemetry/local_date_time.h"
#include "features/documents/domain/document_date_time.h"
#include "features/documents/domain/document_type.h"

namespace quorvel::documents {

// How pressing a suggested follow-up is; stored by name.
enum class DocumentMemoryPriority { urgent, high, medium };

std::string_view documentMemoryPriorityName(DocumentMemoryPriority priority);

// What a found date is about, decided from the words around it; stored by name.
enum class DocumentMemoryDateKind { expiry, due, issued, birth, mentioned };

std::string_view documentMemoryDateKindName(DocumentMemoryDateKind kind);

// Times of the memory record are instants; their stored texts are local time in the zone handed
// to toJson, without a zone designator ("2024-03-05T00:00:00.000").

// One suggested follow-up of a document.
struct DocumentMemoryAction {
    std::string id{};      // the kind of action, stable: "renew-document"
    std::string label{};   // what the user is asked to do
    std::string type{};    // the action family: "renewal"
    DocumentMemoryPriority priority = DocumentMemoryPriority::medium;
    std::optional<DocumentDateTime> dueDate{};  // renewals only
    std::string reason{};

    // "id", "label", "type", "priority", "dueDate" (left out without a date), "reason".
    nlohmann::ordered_json toJson(const LocalTimeZone& zone) const;

    friend bool operator==(const DocumentMemoryAction&, const DocumentMemoryAction&) = default;
};

// A date found in the text: local midnight of that day.
struct DocumentMemoryDate {
    DocumentDateTime value{};
    std::string source{};   // the matched text
    std::string context{};  // the text around it, trimmed
    DocumentMemoryDateKind kind = DocumentMemoryDateKind::mentioned;

    // "value", "source", "context", "kind".
    nlohmann::ordered_json toJson(const LocalTimeZone& zone) const;

    friend bool operator==(const DocumentMemoryDate&, const DocumentMemoryDate&) = default;
};

// A money amount found in the text.
struct DocumentMemoryAmount {
    double value = 0;
    std::string source{};                 // the matched text, trimmed
    std::optional<std::string> currency{};  // three-letter code
    std::string context{};

    // "value", "source", "currency" (null when none), "context".
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const DocumentMemoryAmount&, const DocumentMemoryAmount&) = default;
};

// What the text mentions, each list without repeats, in text order.
struct DocumentMemoryEntities {
    std::vector<std::string> emails{};
    std::vector<std::string> phones{};
    std::vector<std::string> documentNumbers{};  // upper case

    // "emails", "phones", "documentNumbers", each only when not empty.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const DocumentMemoryEntities&, const DocumentMemoryEntities&) = default;
};

// Facts about the input the record was built from.
struct DocumentMemorySignals {
    bool hasText = false;
    std::int64_t textLength = 0;  // UTF-16 code units of the combined text
    bool hasAmounts = false;
    bool hasDates = false;
    bool hasExpiry = false;
    bool hasSignatureLanguage = false;
    bool hasPaymentLanguage = false;
    std::optional<std::string> mimeType{};
    std::optional<std::int64_t> fileSize{};

    // The flags in field order, then "mimeType" and "fileSize" only when given.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const DocumentMemorySignals&, const DocumentMemorySignals&) = default;
};

// The rule-based digest of one library document that DocumentMemoryService builds: what it is,
// what it mentions, when it expires, what to do about it and how far to trust all that.
struct DocumentMemoryRecord {
    static constexpr std::int64_t kVersion = 1;

    std::int64_t version = kVersion;
    DocumentDateTime generatedAt{};
    DocumentType documentType = DocumentType::other;
    std::string category{};
    double confidence = 0;  // 0.2 to 0.96
    std::vector<std::string> tags{};  // sorted
    DocumentMemoryEntities entities{};
    std::vector<DocumentMemoryDate> dates{};
    std::vector<DocumentMemoryAmount> amounts{};
    std::vector<DocumentMemoryAction> actions{};
    DocumentMemorySignals signals{};
    std::optional<DocumentDateTime> expiryDate{};
    std::optional<std::string> titleSuggestion{};

    // "version", "generatedAt", "documentType", "category", "confidence", "tags", "entities",
    // "dates", "amounts", "actions", "signals", then "expiryDate" and "titleSuggestion" only
    // when present.
    nlohmann::ordered_json toJson(const LocalTimeZone& zone) const;
    // The index a document keeps in its extracted data: "entities", "dates", "amounts" and
    // "signals" as toJson writes them.
    nlohmann::ordered_json indexJson(const LocalTimeZone& zone) const;

    friend bool operator==(const DocumentMemoryRecord&, const DocumentMemoryRecord&) = default;
};

}  // namespace quorvel::documents
