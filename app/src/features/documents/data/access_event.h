#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "cloud/cloud_value.h"
#include "features/documents/domain/document_date_time.h"

namespace quorvel::documents {

// One access event on its way to "document_access_events". Its id is fixed when the event is
// made and kept through every retry, so a retried delivery overwrites nothing and makes no second
// record.
struct PendingAccessEvent {
    std::string id;
    std::string actorId;
    // As the caller gave it.
    std::string documentId;
    // Names of DocumentAccessAction and DocumentAccessOutcome.
    std::string action;
    std::string outcome;
    // When record() was called (UTC).
    DocumentDateTime time;
    std::optional<std::string> orgId;
    std::optional<cloud::CloudMap> details;
    // Delivery attempts already made and failed.
    int attempts = 0;

    // A copy with one attempt more.
    PendingAccessEvent retried() const;

    // The outbox form: {"id", "actorId", "documentId", "action", "outcome", "clientTimestampMs",
    // "orgId"?, "details"? (through accessEventJsonSafe), "attempts"}.
    nlohmann::ordered_json toJson() const;
    // Reads the outbox form; throws AccessEventFormatError when a required key is missing or of
    // the wrong type.
    static PendingAccessEvent fromJson(const nlohmann::json& json);

    friend bool operator==(const PendingAccessEvent&, const PendingAccessEvent&) = default;
};

class AccessEventFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Details as JSON: numbers, booleans, text and null stay; a time stamp becomes its UTC ISO-8601
// text; lists and maps are converted item by item; anything else becomes its text form.
nlohmann::ordered_json accessEventJsonSafe(const cloud::CloudMap& details);
nlohmann::ordered_json accessEventJsonValue(const cloud::CloudValue& value);

}  // namespace quorvel::documents
