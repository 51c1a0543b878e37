#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/async/scheduler.h"
#include "core/telemetry/outcome_event_store.h"

namespace quorvel {

// Test double: keeps the added records in memory with ids "record-1", "record-2"...; can be
// told to refuse every add.
class InMemoryOutcomeEventStore final : public OutcomeEventStore {
public:
    struct StoredRecord {
        std::string collectionPath;
        std::string id;
        NewCloudRecord record;
    };

    explicit InMemoryOutcomeEventStore(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<std::string> add(const cloud::CollectionReference& collection, NewCloudRecord record) override;

    void setRefusing(bool refusing) { refusing_ = refusing; }
    const std::vector<StoredRecord>& records() const { return records_; }

private:
    Scheduler& scheduler_;
    bool refusing_ = false;
    std::vector<StoredRecord> records_;
};

}  // namespace quorvel
