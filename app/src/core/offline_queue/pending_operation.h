#pragma once

#include "core/offline_queue/local_date_time.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// What a queued operation runs.
enum class QueuedOperationType { fileUpload, cloudFunction };

// "fileUpload", "cloudFunction": the names the stored queue uses.
std::string_view queuedOperationTypeName(QueuedOperationType type);
std::optional<QueuedOperationType> parseQueuedOperationType(std::string_view name);

// One operation waiting in the offline queue. Everything but the retry count is fixed when it
// is made.
struct PendingOperation {
    std::string id;
    QueuedOperationType type = QueuedOperationType::fileUpload;
    std::string description;
    // A JSON object.
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    LocalTimeMicros createdAt{};
    // Failed attempts so far.
    std::int64_t retryCount = 0;

    // The upload of one document: id "document-upload-<id>", description
    // "Upload document <id>", payload {"documentId": id}, no retries yet.
    static PendingOperation documentUpload(const std::string& documentId, LocalTimeMicros now);

    // {"id", "type", "description", "payload", "createdAt", "retryCount"}, in this order.
    nlohmann::ordered_json toJson() const;

    // Reads the stored form. "id", "type" and "description" must be texts and "type" a known
    // name, "payload" an object, "createdAt" an ISO-8601 text; "retryCount" an integer, null or
    // absent (0). Throws std::invalid_argument naming the first field that fails.
    static PendingOperation fromJson(const nlohmann::ordered_json& object);

    // The document an upload is for: the text under "documentId", else nothing.
    std::optional<std::string> uploadDocumentId() const;

    friend bool operator==(const PendingOperation&, const PendingOperation&) = default;
};

}  // namespace quorvel
