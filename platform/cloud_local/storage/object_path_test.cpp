#include "cloud_local/storage/object_path.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cloud_local/storage/content_type.h"

namespace quorvel::cloud_local {
namespace {

TEST(ObjectPathTest, AcceptsAndRefusesPaths) {
    struct Case {
        const char* name;
        std::string path;
        bool valid;
    };
    const Case cases[] = {
        {"plain", "users/u1/documents/d1/document.pdf", true},
        {"one segment", "a.txt", true},
        {"blanks and unicode", "users/u1/Scan März 2024 ✓.pdf", true},
        {"dots inside names", "a/..b/c../.d", true},
        {"at the byte limit", std::string(kMaxObjectPathBytes, 'a'), true},
        {"empty", "", false},
        {"over the byte limit", std::string(kMaxObjectPathBytes + 1, 'a'), false},
        {"leading slash", "/a", false},
        {"trailing slash", "a/", false},
        {"empty segment", "a//b", false},
        {"dot segment", "a/./b", false},
        {"dot-dot segment", "a/../b", false},
        {"only dot-dot", "..", false},
        {"NUL", std::string("a\0b", 3), false},
        {"newline", "a\nb", false},
        {"DEL", "a\x7f", false},
        {"broken UTF-8", "a\xc3", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidObjectPath(c.path), c.valid) << c.name;
    }
}

TEST(ObjectPathTest, NormalizesAsClientReferencesDo) {
    const std::pair<const char*, const char*> cases[] = {
        {"users/u1/a.pdf", "users/u1/a.pdf"},
        {"/users//u1/a.pdf/", "users/u1/a.pdf"},
        {"//", ""},
        {"", ""},
        {"a/./b", "a/./b"},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(normalizeClientPath(given), expected) << given;
    }
}

TEST(ObjectPathTest, NameIsTheLastSegment) {
    EXPECT_EQ(objectName("users/u1/a.pdf"), "a.pdf");
    EXPECT_EQ(objectName("a.pdf"), "a.pdf");
}

TEST(ContentTypeTest, GuessesFromTheExtension) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"a/scan.pdf", "application/pdf"},
        {"SCAN.PDF", "application/pdf"},
        {"p.png", "image/png"},
        {"p.jpg", "image/jpeg"},
        {"p.JPEG", "image/jpeg"},
        {"p.gif", "image/gif"},
        {"p.webp", "image/webp"},
        {"notes.txt", "text/plain"},
        {"data.json", "application/json"},
        {"letter.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"sheet.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"deck.pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"a.zip", "application/zip"},
        {"archive.tar.gz", "application/octet-stream"},
        {"no-extension", "application/octet-stream"},
        {".pdf", "application/octet-stream"},
        {"folder.pdf/file", "application/octet-stream"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(guessContentType(c.name), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace quorvel::cloud_local
