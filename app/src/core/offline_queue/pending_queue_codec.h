#pragma once

#include "core/offline_queue/pending_operation.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Where the decoder's warnings go: a message and the error behind it.
using QueueWarningSink = std::function<void(std::string_view message, std::string_view error)>;

// AppLogger::w.
const QueueWarningSink& appLoggerQueueWarnings();

// Deepest nesting of arrays and objects the stored queue may have; deeper text is treated as
// not JSON, so that reading and writing it stays within a small stack.
inline constexpr std::size_t kMaxStoredQueueNesting = 512;

// The stored queue: the JSON text of an array of operations (toJson) in queue order.
std::string encodePendingQueue(const std::vector<PendingOperation>& operations);

// Reads the stored queue, keeping whatever it can. Text that is not JSON gives an empty list
// and the warning "OfflineQueue: stored queue is not JSON"; JSON that is not an array gives an
// empty list; each entry that does not read as an operation is skipped with the warning
// "OfflineQueue: skipped an unreadable entry". Never throws.
std::vector<PendingOperation> decodePendingQueue(std::string_view text,
                                                 const QueueWarningSink& warn = appLoggerQueueWarnings());

}  // namespace quorvel
