#include "cloud_local/database/document_size.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::cloud_local {
namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudValue;

TEST(DocumentSizeTest, CountsAsTheHostedService) {
    struct Row {
        std::string name;
        std::string path;
        CloudMap data;
        std::size_t size;
    };
    // Name "users/jeff/tasks/my_task_id": 6 + 5 + 6 + 11 + 16 = 44; every document adds 32.
    const std::string path = "users/jeff/tasks/my_task_id";
    const std::vector<Row> rows = {
        {"empty document", path, {}, 76},
        {"the hosted example task",
         path,
         {{"type", "Personal"}, {"done", false}, {"priority", 1}, {"description", "Learn Cloud Firestore"}},
         147},
        {"null, double, timestamp",
         path,
         {{"a", nullptr}, {"b", 1.5}, {"c", cloud::CloudTimestamp{}}},
         76 + 3 + 10 + 10},
        {"bytes count their length", path, {{"b", cloud::CloudBytes{1, 2, 3}}}, 76 + 2 + 3},
        {"string counts UTF-8 bytes", path, {{"s", "\xC3\xA9"}}, 76 + 2 + 3},
        {"arrays sum elements, maps names and values",
         path,
         {{"arr", CloudArray{true, 7}}, {"map", CloudMap{{"k", "v"}}}},
         76 + (4 + 1 + 8) + (4 + 2 + 2)},
        {"reference counts its name", path, {{"r", cloud::DocumentReference("a/b")}}, 76 + 2 + (2 + 2 + 16)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(documentSize(row.path, row.data), row.size) << row.name;
    }
}

TEST(DocumentSizeTest, MessageNamesTheDocumentAndBothSizes) {
    EXPECT_EQ(documentTooLargeMessage("notes/a", 1'048'577),
              "Document 'projects/quorvel-local/databases/(default)/documents/notes/a' cannot be written because its "
              "size (1,048,577 bytes) exceeds the maximum allowed size of 1,048,576 bytes.");
}

}  // namespace
}  // namespace quorvel::cloud_local
