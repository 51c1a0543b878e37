#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/document_reference.h"
#include "core/async/future.h"

namespace quorvel {

// A record to add to the cloud document database: its fields, and the fields the database
// fills with its own time when it stores the record (the server timestamp).
struct NewCloudRecord {
    nlohmann::json fields;
    std::vector<std::string> serverTimestampFields;

    friend bool operator==(const NewCloudRecord&, const NewCloudRecord&) = default;
};

// What outcome events need of the cloud document database: adding a record to a collection.
class OutcomeEventStore {
public:
    virtual ~OutcomeEventStore() = default;

    // Completes with the id the database gave the new record; fails when it was not stored.
    virtual Future<std::string> add(const cloud::CollectionReference& collection, NewCloudRecord record) = 0;
};

}  // namespace quorvel
