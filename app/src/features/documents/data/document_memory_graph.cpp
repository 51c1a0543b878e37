#include "features/documents/data/document_memory_graph.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "shared/utils/text_trim.h"

namespace quorvel::documents {

namespace {

constexpr std::array<std::string_view, 8> kEntityTypeNames = {
    "person", "company", "date", "obligation", "amount", "signature", "renewalTerm", "invoiceStatus",
};
constexpr std::array<std::string_view, 8> kRelationshipTypeNames = {
    "contractToInvoice", "invoiceToPayment", "paymentToReceipt", "documentToMessage",
    "renewal",           "signatureRequired", "approvalRequired", "relatedDocument",
};
constexpr std::array<std::string_view, 4> kAccessRoleNames = {"owner", "admin", "editor", "viewer"};

template <class Enum, std::size_t N>
Enum enumNamed(const std::array<std::string_view, N>& names, std::string_view name, Enum fallback) {
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? fallback : static_cast<Enum>(found - names.begin());
}

const nlohmann::json* member(const nlohmann::json& json, const char* key) {
    if (!json.is_object()) {
        return nullptr;
    }
    const auto found = json.find(key);
    return found == json.end() ? nullptr : &*found;
}

std::optional<std::string> optionalText(const nlohmann::json& json, const char* key) {
    const nlohmann::json* value = member(json, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    const auto& text = value->get_ref<const std::string&>();
    if (trimWhiteSpace(text).empty()) {
        return std::nullopt;
    }
    return text;
}

std::string text(const nlohmann::json& json, const char* key) { return optionalText(json, key).value_or(std::string()); }

std::string enumText(const nlohmann::json& json, const char* key) {
    const nlohmann::json* value = member(json, key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

std::vector<std::string> textList(const nlohmann::json& json, const char* key) {
    std::vector<std::string> result;
    const nlohmann::json* value = member(json, key);
    if (value == nullptr || !value->is_array()) {
        return result;
    }
    for (const auto& item : *value) {
        if (item.is_string() && !trimWhiteSpace(item.get_ref<const std::string&>()).empty()) {
            result.push_back(item.get<std::string>());
        }
    }
    return result;
}

template <class Record>
std::vector<Record> recordList(const nlohmann::json& json, const char* key) {
    std::vector<Record> result;
    const nlohmann::json* value = member(json, key);
    if (value == nullptr || !value->is_array()) {
        return result;
    }
    for (const auto& item : *value) {
        if (item.is_object()) {
            result.push_back(Record::fromJson(item));
        }
    }
    return result;
}

std::optional<DocumentDateTime> optionalDate(const nlohmann::json& json, const char* key) {
    const nlohmann::json* value = member(json, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return parseDocumentDateTime(value->get_ref<const std::string&>());
}

DocumentDateTime date(const nlohmann::json& json, const char* key) {
    return optionalDate(json, key).value_or(DocumentDateTime{});
}

// A decimal number as a text: optional sign, digits with an optional fraction and exponent, or
// "Infinity" / "NaN"; blanks around it do not count.
std::optional<double> parseReal(std::string_view textValue) {
    std::string_view trimmed = trimWhiteSpace(textValue);
    bool negative = false;
    if (!trimmed.empty() && (trimmed.front() == '+' || trimmed.front() == '-')) {
        negative = trimmed.front() == '-';
        trimmed.remove_prefix(1);
    }
    if (trimmed == "Infinity") {
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (trimmed == "NaN") {
        return std::nan("");
    }
    if (trimmed.empty() || !(std::isdigit(static_cast<unsigned char>(trimmed.front())) || trimmed.front() == '.')) {
        return std::nullopt;
    }
    double parsed = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), parsed,
                                              std::chars_format::general);
    if (error == std::errc::invalid_argument || end != trimmed.data() + trimmed.size()) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        // strtod gives the overflow's infinity or the underflow's zero that from_chars leaves out.
        parsed = std::strtod(std::string(trimmed).c_str(), nullptr);
    }
    return negative ? -parsed : parsed;
}

double readConfidence(const nlohmann::json& json, const char* key) {
    const nlohmann::json* value = member(json, key);
    double result = 0;
    if (value != nullptr && value->is_number()) {
        result = value->get<double>();
    } else if (value != nullptr && value->is_string()) {
        result = parseReal(value->get_ref<const std::string&>()).value_or(0.0);
    }
    if (std::isnan(result)) {
        return 0;
    }
    return std::clamp(result, 0.0, 1.0);
}

DocumentMap readMetadata(const nlohmann::json& json, const char* key) {
    const nlohmann::json* value = member(json, key);
    if (value == nullptr || !value->is_object()) {
        return {};
    }
    return value->get<DocumentMap>();
}

nlohmann::ordered_json metadataJson(const DocumentMap& map) {
    return nlohmann::ordered_json::parse(nlohmann::json(map).dump());
}

}  // namespace

std::string_view documentMemoryEntityTypeName(DocumentMemoryEntityType type) {
    return kEntityTypeNames.at(static_cast<std::size_t>(type));
}

std::string_view documentMemoryRelationshipTypeName(DocumentMemoryRelationshipType type) {
    return kRelationshipTypeNames.at(static_cast<std::size_t>(type));
}

std::string_view documentMemoryGraphAccessRoleName(DocumentMemoryGraphAccessRole role) {
    return kAccessRoleNames.at(static_cast<std::size_t>(role));
}

DocumentMemoryEntityType documentMemoryEntityTypeNamed(std::string_view name) {
    return enumNamed(kEntityTypeNames, name, DocumentMemoryEntityType::obligation);
}

DocumentMemoryRelationshipType documentMemoryRelationshipTypeNamed(std::string_view name) {
    return enumNamed(kRelationshipTypeNames, name, DocumentMemoryRelationshipType::relatedDocument);
}

DocumentMemoryGraphAccessRole documentMemoryGraphAccessRoleNamed(std::string_view name) {
    return enumNamed(kAccessRoleNames, name, DocumentMemoryGraphAccessRole::viewer);
}

nlohmann::ordered_json DocumentMemoryEntity::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    json["type"] = documentMemoryEntityTypeName(type);
    json["label"] = label;
    json["sourceDocumentId"] = sourceDocumentId;
    if (sourceField) {
        json["sourceField"] = *sourceField;
    }
    if (normalizedValue) {
        json["normalizedValue"] = *normalizedValue;
    }
    json["confidence"] = confidence;
    json["updatedAt"] = formatDocumentDateTime(updatedAt);
    json["metadata"] = metadataJson(metadata);
    return json;
}

DocumentMemoryEntity DocumentMemoryEntity::fromJson(const nlohmann::json& json) {
    DocumentMemoryEntity entity;
    entity.id = text(json, "id");
    entity.type = documentMemoryEntityTypeNamed(enumText(json, "type"));
    entity.label = text(json, "label");
    entity.sourceDocumentId = text(json, "sourceDocumentId");
    entity.sourceField = optionalText(json, "sourceField");
    entity.normalizedValue = optionalText(json, "normalizedValue");
    entity.confidence = readConfidence(json, "confidence");
    entity.updatedAt = date(json, "updatedAt");
    entity.metadata = readMetadata(json, "metadata");
    return entity;
}

nlohmann::ordered_json DocumentMemoryRelationship::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    json["type"] = documentMemoryRelationshipTypeName(type);
    json["fromDocumentId"] = fromDocumentId;
    json["toDocumentId"] = toDocumentId;
    json["sourceEntityIds"] = sourceEntityIds;
    if (reason) {
        json["reason"] = *reason;
    }
    json["confidence"] = confidence;
    json["updatedAt"] = formatDocumentDateTime(updatedAt);
    json["metadata"] = metadataJson(metadata);
    return json;
}

DocumentMemoryRelationship DocumentMemoryRelationship::fromJson(const nlohmann::json& json) {
    DocumentMemoryRelationship relationship;
    relationship.id = text(json, "id");
    relationship.type = documentMemoryRelationshipTypeNamed(enumText(json, "type"));
    relationship.fromDocumentId = text(json, "fromDocumentId");
    relationship.toDocumentId = text(json, "toDocumentId");
    relationship.sourceEntityIds = textList(json, "sourceEntityIds");
    relationship.reason = optionalText(json, "reason");
    relationship.confidence = readConfidence(json, "confidence");
    relationship.updatedAt = date(json, "updatedAt");
    relationship.metadata = readMetadata(json, "metadata");
    return relationship;
}

nlohmann::ordered_json DocumentMemoryGraphPermission::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["documentId"] = documentId;
    json["userId"] = userId;
    if (organizationId) {
        json["organizationId"] = *organizationId;
    }
    json["role"] = documentMemoryGraphAccessRoleName(role);
    if (expiresAt) {
        json["expiresAt"] = formatDocumentDateTime(*expiresAt);
    }
    return json;
}

DocumentMemoryGraphPermission DocumentMemoryGraphPermission::fromJson(const nlohmann::json& json) {
    DocumentMemoryGraphPermission permission;
    permission.documentId = text(json, "documentId");
    permission.userId = text(json, "userId");
    permission.organizationId = optionalText(json, "organizationId");
    permission.role = documentMemoryGraphAccessRoleNamed(enumText(json, "role"));
    permission.expiresAt = optionalDate(json, "expiresAt");
    return permission;
}

nlohmann::ordered_json DocumentMemoryGraph::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["generatedAt"] = formatDocumentDateTime(generatedAt);
    auto list = [](const auto& records) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const auto& record : records) {
            items.push_back(record.toJson());
        }
        return items;
    };
    json["entities"] = list(entities);
    json["relationships"] = list(relationships);
    json["permissions"] = list(permissions);
    return json;
}

DocumentMemoryGraph DocumentMemoryGraph::fromJson(const nlohmann::json& json) {
    DocumentMemoryGraph graph;
    graph.generatedAt = date(json, "generatedAt");
    graph.entities = recordList<DocumentMemoryEntity>(json, "entities");
    graph.relationships = recordList<DocumentMemoryRelationship>(json, "relationships");
    graph.permissions = recordList<DocumentMemoryGraphPermission>(json, "permissions");
    return graph;
}

}  // namespace quorvel::documents
