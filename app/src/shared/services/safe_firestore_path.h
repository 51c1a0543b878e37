#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "cloud/document_reference.h"

namespace quorvel {

// Checks ids that come from outside (deep links, share links, typed or pasted ids, ids read
// from other records) before they become a path in the cloud document database: an id with a
// slash, a dot id or a reserved id never becomes part of a path.
//
// Rules, in order (the first broken one gives the reason): non-empty; no "/"; not "." or "..";
// not beginning and ending with two underscores (the reserved __.*__, line breaks included);
// at most 1500 bytes of UTF-8; well-formed UTF-8.
class SafeFirestorePath {
public:
    static constexpr std::size_t kMaxDocumentIdBytes = 1500;

    static constexpr std::string_view kReasonEmpty = "a document id must be non-empty";
    static constexpr std::string_view kReasonSlash = "a document id must not contain \"/\"";
    static constexpr std::string_view kReasonDots = "a document id must not be \".\" or \"..\"";
    static constexpr std::string_view kReasonReserved = "a document id must not match the reserved pattern __.*__";
    static constexpr std::string_view kReasonTooLong = "a document id must be at most 1500 UTF-8 bytes";
    static constexpr std::string_view kReasonNotUtf8 = "a document id must be valid UTF-8";

    static bool isValidDocumentId(std::optional<std::string_view> id);
    // The document with that id in the collection; nothing when the id breaks a rule.
    static std::optional<cloud::DocumentReference> safeDoc(const cloud::CollectionReference& collection,
                                                           std::optional<std::string_view> id);
    // The same, but throws InvalidFirestorePathException with the reason.
    static cloud::DocumentReference requireDoc(const cloud::CollectionReference& collection,
                                               std::optional<std::string_view> id);

private:
    // The reason of the first broken rule; nothing for a valid id.
    static std::optional<std::string_view> rejectId(std::optional<std::string_view> id);
};

}  // namespace quorvel
