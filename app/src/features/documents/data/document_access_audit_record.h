#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "cloud/cloud_snapshot.h"
#include "cloud/cloud_value.h"
#include "features/documents/data/document_access_audit_action.h"
#include "features/documents/domain/document_date_time.h"

namespace quorvel::documents {

// One access event read back from "document_access_events".
struct DocumentAccessAuditRecord {
    // The cloud record's id.
    std::string id;
    // Empty when the field is missing.
    std::string actorId;
    std::string documentId;
    DocumentAccessAction action = DocumentAccessAction::view;
    DocumentAccessOutcome outcome = DocumentAccessOutcome::succeeded;
    DocumentDateTime time;
    // A stored time is shown as local time; a record without one got the present time in UTC,
    // and its texts end in "Z".
    bool timeIsUtc = false;
    std::optional<std::string> orgId;
    std::optional<cloud::CloudMap> details;

    // Unknown action and outcome names read as view and succeeded. The time is "timestamp",
    // else "clientTimestamp", else `now` (then timeIsUtc). Throws DocumentAccessAuditFormatError
    // when a field holds a value of another type.
    static DocumentAccessAuditRecord fromFirestore(const cloud::CloudDocumentSnapshot& snapshot,
                                                   DocumentDateTime now);

    friend bool operator==(const DocumentAccessAuditRecord&, const DocumentAccessAuditRecord&) = default;
};

// A stored access event with a field of the wrong type.
class DocumentAccessAuditFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the audit screen asks for: one document's history, an organisation's, or (neither) the
// signed-in user's own.
struct DocumentAccessAuditQuery {
    std::optional<std::string> documentId;
    std::optional<std::string> orgId;
    int limit = 0;

    friend bool operator==(const DocumentAccessAuditQuery&, const DocumentAccessAuditQuery&) = default;
};

}  // namespace quorvel::documents
