#include "cloud/field_path.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cloud/backend_failure.h"

namespace quorvel::cloud {
namespace {

TEST(FieldPathParse, ReadsDottedAndQuotedSegments) {
    struct Case {
        const char* text;
        std::vector<std::string> segments;
        const char* canonical;
    };
    const std::vector<Case> cases = {
        {"a", {"a"}, "a"},
        {"a.b.c", {"a", "b", "c"}, "a.b.c"},
        {"`a.b`.c", {"a.b", "c"}, "`a.b`.c"},
        {"a.`b``", {}, nullptr},
        {"`a\\`b`", {"a`b"}, "`a\\`b`"},
        {"`back\\\\slash`", {"back\\slash"}, "`back\\\\slash`"},
        {"1st.x-y", {"1st", "x-y"}, "`1st`.`x-y`"},
        {"__name__", {"__name__"}, "__name__"},
        {"caf\xc3\xa9", {"caf\xc3\xa9"}, "`caf\xc3\xa9`"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        if (row.canonical == nullptr) {
            EXPECT_THROW((void)FieldPath::parse(row.text), DatabaseFailure);
            continue;
        }
        const FieldPath path = FieldPath::parse(row.text);
        EXPECT_EQ(path.segments(), row.segments);
        EXPECT_EQ(path.toString(), row.canonical);
        EXPECT_EQ(FieldPath::parse(path.toString()), path);
    }
}

TEST(FieldPathParse, RefusesMalformedText) {
    for (const char* text : {"", ".", "a.", ".a", "a..b", "``", "`a", "a`b`", "`a`b", "a\\.b", "`a\\", "`a`.``"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)FieldPath::parse(text), DatabaseFailure);
    }
    EXPECT_THROW((void)FieldPath::parse(std::string(FieldPath::kMaxTextBytes + 1, 'a')), DatabaseFailure);
    EXPECT_NO_THROW((void)FieldPath::parse(std::string(FieldPath::kMaxTextBytes, 'a')));
    EXPECT_THROW(FieldPath({"a", ""}), DatabaseFailure);
}

TEST(FieldPathParse, PrefixesAndDocumentId) {
    EXPECT_TRUE(FieldPath::parse("a.b").startsWith(FieldPath::parse("a")));
    EXPECT_FALSE(FieldPath::parse("ab").startsWith(FieldPath::parse("a")));
    EXPECT_TRUE(FieldPath::documentId().isDocumentId());
    EXPECT_FALSE(FieldPath::parse("x.__name__").isDocumentId());
}

}  // namespace
}  // namespace quorvel::cloud
