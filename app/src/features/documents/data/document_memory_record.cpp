#include "features/documents/data/document_memory_record.h"

#include "features/documents/data/offline_local_time.h"

namespace quorvel::documents {

std::string_view documentMemoryPriorityName(DocumentMemoryPriority priority) {
    switch (priority) {
        case DocumentMemoryPriority::urgent:
            return "urgent";
        case DocumentMemoryPriority::high:
            return "high";
        case DocumentMemoryPriority::medium:
            return "medium";
    }
    return "medium";
}

std::string_view documentMemoryDateKindName(DocumentMemoryDateKind kind) {
    switch (kind) {
        case DocumentMemoryDateKind::expiry:
            return "expiry";
        case DocumentMemoryDateKind::due:
            return "due";
        case DocumentMemoryDateKind::issued:
            return "issued";
        case DocumentMemoryDateKind::birth:
            return "birth";
        case DocumentMemoryDateKind::mentioned:
            return "mentioned";
    }
    return "mentioned";
}

nlohmann::ordered_json DocumentMemoryAction::toJson(const LocalTimeZone& zone) const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    json["label"] = label;
    json["type"] = type;
    json["priority"] = documentMemoryPriorityName(priority);
    if (dueDate) {
        json["dueDate"] = formatLocalTimestamp(*dueDate, zone);
    }
    json["reason"] = reason;
    return json;
}

nlohmann::ordered_json DocumentMemoryDate::toJson(const LocalTimeZone& zone) const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["value"] = formatLocalTimestamp(value, zone);
    json["source"] = source;
    json["context"] = context;
    json["kind"] = documentMemoryDateKindName(kind);
    return json;
}

nlohmann::ordered_json DocumentMemoryAmount::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["value"] = value;
    json["source"] = source;
    json["currency"] = currency ? nlohmann::ordered_json(*currency) : nlohmann::ordered_json(nullptr);
    json["context"] = context;
    return json;
}

nlohmann::ordered_json DocumentMemoryEntities::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (!emails.empty()) {
        json["emails"] = emails;
    }
    if (!phones.empty()) {
        json["phones"] = phones;
    }
    if (!documentNumbers.empty()) {
        json["documentNumbers"] = documentNumbers;
    }
    return json;
}

nlohmann::ordered_json DocumentMemorySignals::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["hasText"] = hasText;
    json["textLength"] = textLength;
    json["hasAmounts"] = hasAmounts;
    json["hasDates"] = hasDates;
    json["hasExpiry"] = hasExpiry;
    json["hasSignatureLanguage"] = hasSignatureLanguage;
    json["hasPaymentLanguage"] = hasPaymentLanguage;
    if (mimeType) {
        json["mimeType"] = *mimeType;
    }
    if (fileSize) {
        json["fileSize"] = *fileSize;
    }
    return json;
}

namespace {

nlohmann::ordered_json datesJson(const std::vector<DocumentMemoryDate>& dates, const LocalTimeZone& zone) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& date : dates) {
        list.push_back(date.toJson(zone));
    }
    return list;
}

nlohmann::ordered_json amountsJson(const std::vector<DocumentMemoryAmount>& amounts) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& amount : amounts) {
        list.push_back(amount.toJson());
    }
    return list;
}

}  // namespace

nlohmann::ordered_json DocumentMemoryRecord::toJson(const LocalTimeZone& zone) const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["version"] = version;
    json["generatedAt"] = formatLocalTimestamp(generatedAt, zone);
    json["documentType"] = documentTypeName(documentType);
    json["category"] = category;
    json["confidence"] = confidence;
    json["tags"] = tags;
    json["entities"] = entities.toJson();
    json["dates"] = datesJson(dates, zone);
    json["amounts"] = amountsJson(amounts);
    nlohmann::ordered_json actionList = nlohmann::ordered_json::array();
    for (const auto& action : actions) {
        actionList.push_back(action.toJson(zone));
    }
    json["actions"] = std::move(actionList);
    json["signals"] = signals.toJson();
    if (expiryDate) {
        json["expiryDate"] = formatLocalTimestamp(*expiryDate, zone);
    }
    if (titleSuggestion) {
        json["titleSuggestion"] = *titleSuggestion;
    }
    return json;
}

nlohmann::ordered_json DocumentMemoryRecord::indexJson(const LocalTimeZone& zone) const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["entities"] = entities.toJson();
    json["dates"] = datesJson(dates, zone);
    json["amounts"] = amountsJson(amounts);
    json["signals"] = signals.toJson();
    return json;
}

}  // namespace quorvel::documents
