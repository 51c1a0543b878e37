#include "features/documents/domain/organizer_document.h"

#include <gtest/gtest.h>

#include "features/documents/domain/document_test_support.h"

namespace quorvel::documents {
namespace {

TEST(OrganizerDocumentTest, ReducesADocument) {
    Document d = fullDocument();
    d.isInVault = false;
    d.status = DocumentStatus::localOnly;
    d.metadata = DocumentMap{{"immutableArchive", true}};
    const OrganizerDocument view = OrganizerDocument::fromDocument(d);
    EXPECT_EQ(view.id, "doc-1");
    EXPECT_EQ(view.title, "Lease agreement");
    EXPECT_EQ(view.type, DocumentType::contract);
    EXPECT_EQ(view.folderId, "folder-7");
    EXPECT_EQ(view.createdAt, d.createdAt);
    EXPECT_EQ(view.text, "The tenant shall pay rent monthly.");
    EXPECT_EQ(view.tags, d.tags);
    EXPECT_EQ(view.extension, "pdf");
    EXPECT_FALSE(view.isInVault);
    EXPECT_TRUE(view.isImmutableArchive);
    EXPECT_TRUE(view.isLocalOnly);
}

TEST(OrganizerDocumentTest, HidesVaultTextAndTreatsEmptyFolderAsRoot) {
    Document d = fullDocument();
    d.folderId = "";
    d.storagePath.reset();
    d.pdfPath = "https://example.com/o/scan.JPG?alt=media";
    d.metadata = DocumentMap{{"immutableArchive", "true"}};
    const OrganizerDocument view = OrganizerDocument::fromDocument(d);
    EXPECT_TRUE(view.isInVault);
    EXPECT_EQ(view.text, "");
    EXPECT_EQ(view.folderId, std::nullopt);
    EXPECT_EQ(view.extension, "jpg");
    EXPECT_FALSE(view.isImmutableArchive);
}

}  // namespace
}  // namespace quorvel::documents
