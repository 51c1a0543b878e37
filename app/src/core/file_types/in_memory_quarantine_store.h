#pragma once

#include <string>
#include <vector>

#include "core/async/scheduler.h"
#include "core/file_types/quarantine_store.h"

namespace quorvel::file_types {

// Test double: keeps added records in memory with ids "q-1", "q-2"...; can refuse every add.
class InMemoryQuarantineStore final : public QuarantineStore {
public:
    struct Stored {
        std::string collectionPath;
        std::string id;
        QuarantineRecord record;
    };

    // The scheduler must outlive the store.
    explicit InMemoryQuarantineStore(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<std::string> add(const cloud::CollectionReference& collection, QuarantineRecord record) override;

    void setRefusing(bool refusing) { refusing_ = refusing; }
    const std::vector<Stored>& records() const { return records_; }

private:
    Scheduler& scheduler_;
    bool refusing_ = false;
    std::vector<Stored> records_;
};

}  // namespace quorvel::file_types
