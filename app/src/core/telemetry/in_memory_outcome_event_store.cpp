#include "core/telemetry/in_memory_outcome_event_store.h"

#include <utility>

#include "cloud/backend_failure.h"

namespace quorvel {

Future<std::string> InMemoryOutcomeEventStore::add(const cloud::CollectionReference& collection,
                                                   NewCloudRecord record) {
    if (refusing_) {
        return makeFailedFuture<std::string>(
            scheduler_, cloud::BackendFailure(std::string(cloud::kDatabaseService), "permission-denied"));
    }
    std::string id = "record-" + std::to_string(records_.size() + 1);
    records_.push_back(StoredRecord{collection.path(), id, std::move(record)});
    return makeReadyFuture(scheduler_, std::move(id));
}

}  // namespace quorvel
