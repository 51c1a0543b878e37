#pragma once

#include <optional>
#include <string>

namespace quorvel::documents {

// Why documents stayed in the trash after a purge.
enum class TrashNotDeletedReason { legalHold, retention, refused, failed };

// What emptying the trash did. Always given, also when the run stopped early (then `error`
// holds the message that stopped it).
struct TrashPurgeOutcome {
    // Documents the server deleted.
    int deletedCount = 0;
    // Documents of the request that are still there, held and unprocessed ones included.
    int notDeletedCount = 0;
    // Documents whose deletion failed, as opposed to refused.
    int failedCount = 0;
    // The first reason met.
    std::optional<TrashNotDeletedReason> reason{};
    std::optional<std::string> error{};

    friend bool operator==(const TrashPurgeOutcome&, const TrashPurgeOutcome&) = default;
};

}  // namespace quorvel::documents
