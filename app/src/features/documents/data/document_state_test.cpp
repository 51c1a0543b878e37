#include "features/documents/data/document_state.h"

#include <gtest/gtest.h>

#include "features/documents/data/document_status_badge.h"

namespace quorvel::documents {
namespace {

TEST(DocumentStateTest, CopyKeepsWhatItIsNotGivenExceptTheMessage) {
    Document document;
    document.id = "doc-1";
    const DocumentState failed{true, true, 0.3, "Upload failed", document};

    const DocumentState copied = failed.copyWith({.isLoading = false});

    EXPECT_FALSE(copied.isLoading);
    EXPECT_TRUE(copied.isUploading);
    EXPECT_EQ(copied.uploadProgress, 0.3);
    EXPECT_FALSE(copied.error.has_value()) << "a copy without a message clears it";
    EXPECT_EQ(copied.currentDocument, document);

    EXPECT_EQ(failed.copyWith({.error = "Again"}).error, "Again");
}

TEST(DocumentStatusBadgeTest, EachStatusHasItsBadge) {
    struct Row {
        DocumentStatus status;
        std::optional<DocumentStatusBadge> badge;
    };
    const Row rows[] = {
        {DocumentStatus::completed, std::nullopt},
        {DocumentStatus::analyzed, std::nullopt},
        {DocumentStatus::pending, DocumentStatusBadge::draft},
        {DocumentStatus::processing, DocumentStatusBadge::processing},
        {DocumentStatus::failed, DocumentStatusBadge::failed},
        {DocumentStatus::localOnly, DocumentStatusBadge::local},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(badgeForStatus(row.status), row.badge) << documentStatusName(row.status);
    }
}

}  // namespace
}  // namespace quorvel::documents
