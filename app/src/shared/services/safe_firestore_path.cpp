#include "shared/services/safe_firestore_path.h"

#include <string>

#include "shared/services/invalid_firestore_path_exception.h"
#include "text/utf8.h"

namespace quorvel {

std::optional<std::string_view> SafeFirestorePath::rejectId(std::optional<std::string_view> id) {
    if (!id || id->empty()) {
        return kReasonEmpty;
    }
    if (id->find('/') != std::string_view::npos) {
        return kReasonSlash;
    }
    if (*id == "." || *id == "..") {
        return kReasonDots;
    }
    // Two leading and two trailing underscores that do not overlap.
    if (id->size() >= 4 && id->starts_with("__") && id->ends_with("__")) {
        return kReasonReserved;
    }
    if (id->size() > kMaxDocumentIdBytes) {
        return kReasonTooLong;
    }
    if (!text::isValidUtf8(*id)) {
        return kReasonNotUtf8;
    }
    return std::nullopt;
}

bool SafeFirestorePath::isValidDocumentId(std::optional<std::string_view> id) { return !rejectId(id).has_value(); }

std::optional<cloud::DocumentReference> SafeFirestorePath::safeDoc(const cloud::CollectionReference& collection,
                                                                   std::optional<std::string_view> id) {
    if (rejectId(id)) {
        return std::nullopt;
    }
    return collection.doc(*id);
}

cloud::DocumentReference SafeFirestorePath::requireDoc(const cloud::CollectionReference& collection,
                                                       std::optional<std::string_view> id) {
    if (const auto reason = rejectId(id)) {
        throw InvalidFirestorePathException(id ? std::optional<std::string>(std::string(*id)) : std::nullopt,
                                            std::string(*reason));
    }
    return collection.doc(*id);
}

}  // namespace quorvel
