#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/document_reference.h"
#include "core/async/future.h"

namespace quorvel::file_types {

// A record to add to the cloud document database: its fields, and the fields the database
// fills with its own time when it stores the record.
struct QuarantineRecord {
    nlohmann::json fields;
    std::vector<std::string> serverTimestampFields;

    friend bool operator==(const QuarantineRecord&, const QuarantineRecord&) = default;
};

// What the upload safety check needs of the cloud document database: adding a record with a
// generated id to a collection.
class QuarantineStore {
public:
    virtual ~QuarantineStore() = default;

    // Completes with the new record's id; fails when it was not stored.
    virtual Future<std::string> add(const cloud::CollectionReference& collection, QuarantineRecord record) = 0;
};

}  // namespace quorvel::file_types
