#include "features/documents/data/document_storage_layout.h"

#include <gtest/gtest.h>

#include "cloud/cloud_value.h"
#include "features/documents/data/document_repository.h"
#include "features/documents/data/document_repository_create_support.h"

namespace quorvel::documents {
namespace {

TEST(DocumentStorageLayoutTest, ObjectPaths) {
    EXPECT_EQ(documentStorageFolder("u1", "d1"), "users/u1/documents/d1");
    EXPECT_EQ(primaryFileObjectPath("u1", "d1", ".docx"), "users/u1/documents/d1/document.docx");
    EXPECT_EQ(primaryFileObjectPath("u1", "d1", ""), "users/u1/documents/d1/document.pdf");
    EXPECT_EQ(pageImageObjectPath("u1", "d1", 2, ".JPG"), "users/u1/documents/d1/page_2.JPG");
    EXPECT_EQ(designPreviewObjectPath("u1", "d1"), "users/u1/documents/d1/preview.pdf");
}

TEST(DocumentStorageLayoutTest, ExtensionOfPath) {
    EXPECT_EQ(fileExtensionOf("/tmp/scan.JPG"), ".JPG");
    EXPECT_EQ(fileExtensionOf("/tmp/a.b/notes"), "");
    EXPECT_EQ(fileExtensionOf("/tmp/.hidden"), "");
    EXPECT_EQ(fileExtensionOf("C:\\docs\\x.tar.gz"), ".gz");
}

TEST(DocumentStorageLayoutTest, ContentTypes) {
    const struct {
        std::string_view extension;
        std::string_view type;
    } rows[] = {
        {".jpg", "image/jpeg"},
        {".JPG", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".pdf", "application/pdf"},
        {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {".tgz", "application/gzip"},
        {".tiff", "image/tiff"},
        {".m4v", "video/mp4"},
        {".log", "text/plain"},
        {".markdown", "text/markdown"},
        {".qvdesign", "application/vnd.quorvel.design+json"},
        {".xyz", "application/octet-stream"},
        {"", "application/octet-stream"},
        {"pdf", "application/octet-stream"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(contentTypeForExtension(row.extension), row.type) << "extension '" << row.extension << "'";
    }
}

TEST(DocumentStorageLayoutTest, ObjectPathOfStoredValue) {
    const struct {
        const char* name;
        std::string value;
        std::optional<std::string> expected;
    } rows[] = {
        {"path inside", "users/u1/documents/d1/document.pdf", "users/u1/documents/d1/document.pdf"},
        {"path trimmed", "  users/u1/documents/d1/page_0.png\n", "users/u1/documents/d1/page_0.png"},
        {"other document", "users/u1/documents/d2/document.pdf", std::nullopt},
        {"folder itself", "users/u1/documents/d1", std::nullopt},
        {"blank", "   ", std::nullopt},
        {"download address",
         "https://firebasestorage.googleapis.com/v0/b/bucket/o/users%2Fu1%2Fdocuments%2Fd1%2Fdocument.pdf?alt=media&token=t",
         "users/u1/documents/d1/document.pdf"},
        {"download address of another document",
         "https://firebasestorage.googleapis.com/v0/b/bucket/o/users%2Fu1%2Fdocuments%2Fd2%2Fdocument.pdf?alt=media",
         std::nullopt},
        {"embedded backend address",
         "http://127.0.0.1:39811/v0/b/quorvel-local/o/users%2Fu1%2Fdocuments%2Fd1%2Fpage_1.jpg?alt=media&token=x",
         "users/u1/documents/d1/page_1.jpg"},
        {"download path shape wrong", "https://firebasestorage.googleapis.com/v0/b/bucket/x/users%2Fu1", std::nullopt},
        {"bad escape", "https://firebasestorage.googleapis.com/v0/b/bucket/o/users%2Fu1%2Fdocuments%2Fd1%2F%zz",
         std::nullopt},
        {"object host", "https://storage.googleapis.com/bucket/users/u1/documents/d1/document.pdf",
         "users/u1/documents/d1/document.pdf"},
        {"object host too short", "https://storage.googleapis.com/bucket/users/u1", std::nullopt},
        {"unknown host", "https://example.com/v0/b/bucket/o/users%2Fu1%2Fdocuments%2Fd1%2Fdocument.pdf",
         std::nullopt},
        {"prefix of another user", "users/u2/documents/d1/document.pdf", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(storageObjectPathInDocument(row.value, "d1", "u1"), row.expected) << row.name;
    }
}

TEST(DocumentStorageLayoutTest, StoredValueMustBeText) {
    EXPECT_EQ(DocumentRepository::storageObjectPathForDocumentFile(cloud::CloudValue(std::int64_t{3}), "d1", "u1"),
              std::nullopt);
    EXPECT_EQ(DocumentRepository::storageObjectPathForDocumentFile(
                  cloud::CloudValue(std::string("users/u1/documents/d1/document.pdf")), "d1", "u1"),
              "users/u1/documents/d1/document.pdf");
}

TEST(DocumentCreationSupportTest, MergedTagsAreTrimmedUniqueAndSorted) {
    EXPECT_EQ(creation::mergeUniqueTags({" b", "a", "b", ""}, {"c", "a"}), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(creation::mergeUniqueTags({"  ", "\t"}, {}).empty());
}

TEST(DocumentCreationSupportTest, UploadExtensionTakesTheFirstNameWithADot) {
    EXPECT_EQ(creation::resolveUploadExtension({"Scan.PDF", "b.png"}), "pdf");
    EXPECT_EQ(creation::resolveUploadExtension({}), "bin");
}

TEST(DocumentCreationSupportTest, SizeRefusalWording) {
    EXPECT_EQ(creation::fileSizeRefusal(268'435'456), "This file is 256.0 MB. Quorvel keeps files of up to 256 MB each.");
    EXPECT_EQ(creation::fileSizeRefusal(3ULL * 1024 * 1024 * 1024),
              "This file is 3.0 GB. Quorvel keeps files of up to 256 MB each.");
}

TEST(DocumentCreationSupportTest, Sha256OfBytes) {
    const std::string text = "abc";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(creation::sha256OfBytes(bytes), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace quorvel::documents
