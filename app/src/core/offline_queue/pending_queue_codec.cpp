#include "core/offline_queue/pending_queue_codec.h"

#include "core/logging/app_logger.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace quorvel {

namespace {

// The deepest nesting of the text, outside strings; stops counting past the limit.
std::size_t nestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > kMaxStoredQueueNesting) {
                break;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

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
        if (nestingDepth(text) > kMaxStoredQueueNesting) {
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
