#include "core/files/document_save_destination.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::files {
namespace {

TEST(DocumentSaveDestinationTest, TextFormNamesKindAndWhere) {
    struct Row {
        const char* name;
        DocumentSaveDestination destination;
        std::string text;
    };
    const Row rows[] = {
        {"original file", DocumentSaveDestination::originalFile("/home/a/b.pdf"),
         "DocumentSaveDestination(\u2192/home/a/b.pdf)"},
        {"download", DocumentSaveDestination::download("b.pdf"), "DocumentSaveDestination(\u2913b.pdf)"},
        {"cloud", DocumentSaveDestination::cloud("d1", "a.pdf"), "DocumentSaveDestination(\u2601d1/a.pdf)"},
        {"unavailable", DocumentSaveDestination::unavailable("read-only"),
         "DocumentSaveDestination(none: read-only)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.destination.toString(), row.text);
    }
}

TEST(DocumentSaveDestinationTest, EachConstructorSetsOnlyItsOwnFields) {
    const auto cloud = DocumentSaveDestination::cloud("d1", "a.pdf");
    EXPECT_EQ(cloud.kind(), DocumentSaveDestinationKind::cloud);
    EXPECT_EQ(cloud.documentId(), "d1");
    EXPECT_EQ(cloud.fileName(), "a.pdf");
    EXPECT_FALSE(cloud.path().has_value());
    EXPECT_FALSE(cloud.reason().has_value());

    const auto none = DocumentSaveDestination::unavailable("why");
    EXPECT_EQ(none.kind(), DocumentSaveDestinationKind::none);
    EXPECT_EQ(none.reason(), "why");
    EXPECT_FALSE(none.fileName().has_value());
}

TEST(DocumentSaveDestinationTest, EqualWhenKindAndEveryFieldAgree) {
    EXPECT_EQ(DocumentSaveDestination::cloud("d1", "a.pdf"), DocumentSaveDestination::cloud("d1", "a.pdf"));
    EXPECT_NE(DocumentSaveDestination::cloud("d1", "a.pdf"), DocumentSaveDestination::download("a.pdf"));
    EXPECT_NE(DocumentSaveDestination::cloud("d1", "a.pdf"), DocumentSaveDestination::cloud("d2", "a.pdf"));
    // The same text in a different field is a different destination.
    EXPECT_NE(DocumentSaveDestination::originalFile("a.pdf"), DocumentSaveDestination::download("a.pdf"));
    EXPECT_NE(DocumentSaveDestination::unavailable("x"), DocumentSaveDestination::unavailable("y"));
}

}  // namespace
}  // namespace quorvel::files
