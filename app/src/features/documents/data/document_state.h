#pragma once

#include <optional>
#include <string>

#include "features/documents/domain/document.h"

namespace quorvel::documents {

// The fields to change in DocumentState::copyWith. An absent field keeps the state's own, except
// `error`, which is always replaced: a change without a message clears the old one.
struct DocumentStateChanges {
    std::optional<bool> isLoading{};
    std::optional<bool> isUploading{};
    std::optional<double> uploadProgress{};
    std::optional<std::string> error{};
    std::optional<Document> currentDocument{};
};

// What the library state holder (DocumentNotifier) shows the screens: whether an operation or an
// upload runs, the upload's rough progress, the message of the last failure and the document
// last created, loaded or saved. A value.
struct DocumentState {
    // A non-upload operation is running.
    bool isLoading = false;
    // A document is being created and uploaded.
    bool isUploading = false;
    // 0.0 to 1.0.
    double uploadProgress = 0.0;
    // The user-facing message of the last failed operation.
    std::optional<std::string> error{};
    std::optional<Document> currentDocument{};

    DocumentState copyWith(DocumentStateChanges changes) const;

    friend bool operator==(const DocumentState&, const DocumentState&) = default;
};

}  // namespace quorvel::documents
