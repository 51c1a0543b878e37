#pragma once

#include <exception>
#include <string>
#include <variant>

#include "features/documents/data/collaborator_entry.h"

namespace quorvel::documents {

// The signed-in user may open and save the document under this row.
struct CollaboratorAccessGranted {
    CollaboratorEntry entry;
};

// No grant entitles the user, or the server refused every claim.
struct CollaboratorAccessRefused {};

// The check could not be made (signed out, network or server trouble); `error` is the cause.
struct CollaboratorAccessUnavailable {
    std::exception_ptr error;

    // The cause's what(), or "" when it is not a std::exception.
    std::string causeText() const;
};

using CollaboratorAccessResult =
    std::variant<CollaboratorAccessGranted, CollaboratorAccessRefused, CollaboratorAccessUnavailable>;

inline bool isGranted(const CollaboratorAccessResult& result) {
    return std::holds_alternative<CollaboratorAccessGranted>(result);
}
inline bool isRefused(const CollaboratorAccessResult& result) {
    return std::holds_alternative<CollaboratorAccessRefused>(result);
}
inline bool isUnavailable(const CollaboratorAccessResult& result) {
    return std::holds_alternative<CollaboratorAccessUnavailable>(result);
}

}  // namespace quorvel::documents
