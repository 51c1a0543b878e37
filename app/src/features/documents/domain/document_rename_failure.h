#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::documents {

// Why a document could not get a new title. empty, tooLong and invalidCharacters come from
// DocumentTitleRules; the others from the repository's rename; only `failed` carries a message.
enum class DocumentRenameFailureKind {
    empty,
    tooLong,
    invalidCharacters,
    notSignedIn,
    offline,
    notFound,
    notOwner,
    inTrash,
    archived,
    unconfirmed,
    failed,
};

std::string_view documentRenameFailureKindName(DocumentRenameFailureKind kind);

struct DocumentRenameFailure {
    DocumentRenameFailureKind kind = DocumentRenameFailureKind::failed;
    std::optional<std::string> message;

    // "DocumentRenameFailure(tooLong)", "DocumentRenameFailure(failed: <message>)".
    std::string toString() const;

    friend bool operator==(const DocumentRenameFailure&, const DocumentRenameFailure&) = default;
};

}  // namespace quorvel::documents
