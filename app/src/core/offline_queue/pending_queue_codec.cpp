#include "core/offline_queue/pending_queue_codec.h"

#include "core/logging/app_logger.h"
#include "text/json_nesting.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace quorvel {

const QueueWarningSink& appLoggerQueueWarnings() {
    static const QueueWarningSink sink = [](std::string_view message, std::string_view error) {
        AppLogger::w(message, error);
    };
    return sink;
}

std::string encodePendingQueue(const std::vector<PendingOperation>& operations) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& operation : operations) {
        array.push_back(operation.toJson());
    }
    // Texts that are not UTF-8 (a document id from a broken caller) must not stop the store.
    return array.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<PendingOperation> decodePendingQueue(std::string_view text, const QueueWarningSink& warn) {
    nlohmann::ordered_json parsed;
    try {
        if (!text::jsonNestingWithin(text, kMaxStoredQueueNesting)) {
            throw std::invalid_argument("nested deeper than " + std::to_string(kMaxStoredQueueNesting) + " levels");
        }
        parsed = nlohmann::ordered_json::parse(text);
    } catch (const std::exception& error) {
        warn("OfflineQueue: stored queue is not JSON", error.what());
        return {};
    }
    if (!parsed.is_array()) {
        return {};
    }
    std::vector<PendingOperation> operations;
    operations.reserve(parsed.size());
    for (const auto& entry : parsed) {
        try {
            operations.push_back(PendingOperation::fromJson(entry));
        } catch (const std::exception& error) {
            warn("OfflineQueue: skipped an unreadable entry", error.what());
        }
    }
    return operations;
}

}  // namespace quorvel
