#include "features/documents/data/share_file_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::documents {
namespace {

TEST(ShareFileNameTest, PicksTheFileName) {
    struct Row {
        const char* input;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"https://cdn.example.com/files/report.pdf?token=abc#page=2", "report.pdf"},
        {"https://example.com/a/folder/", "folder"},
        {"HTTP://example.com/My%20Report.docx", "My Report.docx"},
        {"https://example.com/a/b%2Fc.txt", "c.txt"},
        {"https://example.com", "example.com"},
        {"https://example.com/?q=1", "?q=1"},
        {"https://example.com/bad%zz.pdf", "bad%zz.pdf"},
        {"C:\\Users\\ann\\Documents\\lease.pdf", "lease.pdf"},
        {"/home/ann/notes.txt", "notes.txt"},
        {"/home/ann/dir/", "dir"},
        {"ftp://host/x/y.zip", "y.zip"},
        {"file.txt", "file.txt"},
        {"", "document"},
        {"///", "document"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(shareFileNameFor(row.input), row.expected);
    }
}

}  // namespace
}  // namespace quorvel::documents
