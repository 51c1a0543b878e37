#include "core/offline_queue/pending_operation.h"

#include <limits>
#include <stdexcept>

namespace quorvel {

namespace {

constexpr std::string_view kDocumentIdKey = "documentId";

const nlohmann::ordered_json& field(const nlohmann::ordered_json& object, const char* name) {
    static const nlohmann::ordered_json missing;
    const auto found = object.find(name);
    return found == object.end() ? missing : *found;
}

std::string requireText(const nlohmann::ordered_json& object, const char* name) {
    const auto& value = field(object, name);
    if (!value.is_string()) {
        throw std::invalid_argument(std::string("\"") + name + "\" is not a text");
    }
    return value.get<std::string>();
}

}  // namespace

std::string_view queuedOperationTypeName(QueuedOperationType type) {
    return type == QueuedOperationType::cloudFunction ? "cloudFunction" : "fileUpload";
}

std::optional<QueuedOperationType> parseQueuedOperationType(std::string_view name) {
    if (name == "fileUpload") {
        return QueuedOperationType::fileUpload;
    }
    if (name == "cloudFunction") {
        return QueuedOperationType::cloudFunction;
    }
    return std::nullopt;
}

PendingOperation PendingOperation::documentUpload(const std::string& documentId, LocalTimeMicros now) {
    PendingOperation operation;
    operation.id = "document-upload-" + documentId;
    operation.type = QueuedOperationType::fileUpload;
    operation.description = "Upload document " + documentId;
    operation.payload = nlohmann::ordered_json::object();
    operation.payload[std::string(kDocumentIdKey)] = documentId;
    operation.createdAt = now;
    return operation;
}

nlohmann::ordered_json PendingOperation::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    json["type"] = std::string(queuedOperationTypeName(type));
    json["description"] = description;
    json["payload"] = payload;
    json["createdAt"] = formatLocalDateTime(createdAt);
    json["retryCount"] = retryCount;
    return json;
}

PendingOperation PendingOperation::fromJson(const nlohmann::ordered_json& object) {
    if (!object.is_object()) {
        throw std::invalid_argument("the entry is not an object");
    }
    PendingOperation operation;
    operation.id = requireText(object, "id");
    const std::string typeName = requireText(object, "type");
    const auto type = parseQueuedOperationType(typeName);
    if (!type) {
        throw std::invalid_argument("\"type\" names no operation type: " + typeName);
    }
    operation.type = *type;
    operation.description = requireText(object, "description");
    const auto& payload = field(object, "payload");
    if (!payload.is_object()) {
        throw std::invalid_argument("\"payload\" is not an object");
    }
    operation.payload = payload;
    const auto createdAt = parseLocalDateTime(requireText(object, "createdAt"));
    if (!createdAt) {
        throw std::invalid_argument("\"createdAt\" is not an ISO-8601 date");
    }
    operation.createdAt = *createdAt;
    const auto& retryCount = field(object, "retryCount");
    if (retryCount.is_number_unsigned()) {
        const auto value = retryCount.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw std::invalid_argument("\"retryCount\" is too large");
        }
        operation.retryCount = static_cast<std::int64_t>(value);
    } else if (retryCount.is_number_integer()) {
        operation.retryCount = retryCount.get<std::int64_t>();
    } else if (!retryCount.is_null()) {
        throw std::invalid_argument("\"retryCount\" is not an integer");
    }
    return operation;
}

std::optional<std::string> PendingOperation::uploadDocumentId() const {
    const auto found = payload.find(kDocumentIdKey);
    if (found == payload.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

}  // namespace quorvel
