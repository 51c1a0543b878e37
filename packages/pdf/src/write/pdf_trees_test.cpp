#include "write/pdf_trees.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "security/protect_test_support.h"

namespace quorvel::pdf {
namespace {

using testing::documentWith;

TEST(PdfTreesTest, NumberTreeWalksDepthFirstOnceAndWithinTheDepthLimit) {
    // 10 refers back to itself and to 11; 11's own pair comes before its kid's.
    const auto cyclic = PdfEditDocument::open(documentWith(
        1, "", {{10, "<< /Nums [5 (a)] /Kids [10 0 R 11 0 R 11 0 R] >>"}, {11, "<< /Nums [1 (b)] /Kids [12 0 R] >>"},
                {12, "<< /Nums [9 (c) 2 (d)] >>"}}));
    const auto pairs = PdfTrees::readNumberTree(cyclic, CosObject::ref(10));
    std::vector<std::int64_t> keys;
    for (const auto& [key, value] : pairs) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::int64_t>{5, 1, 9, 2}));

    // A chain of 70 nodes: depths 0 to 64 are read.
    std::map<std::uint32_t, std::string> chain;
    for (std::uint32_t n = 0; n < 70; ++n) {
        chain[200 + n] = "<< /Nums [" + std::to_string(n) + " null] /Kids [" + std::to_string(201 + n) + " 0 R] >>";
    }
    const auto deep = PdfEditDocument::open(documentWith(1, "", chain));
    const auto read = PdfTrees::readNumberTree(deep, CosObject::ref(200));
    ASSERT_EQ(read.size(), 65U);
    EXPECT_EQ(read.back().first, 64);
    // Values stay as the tree holds them.
    const auto values = PdfTrees::readNumberTree(cyclic, CosObject::ref(10));
    EXPECT_EQ(values[0].second, CosObject::string("a"));
}

TEST(PdfTreesTest, NameTreeKeepsStringKeysOnly) {
    const auto document = PdfEditDocument::open(documentWith(
        1, "", {{10, "<< /Names [(one) 1 /two 2 11 0 R 3] /Kids [12 0 R] >>"}, {11, "(three)"},
                {12, "<< /Names [<00ff> 4] >>"}}));
    const auto pairs = PdfTrees::readNameTree(document, CosObject::ref(10));
    ASSERT_EQ(pairs.size(), 3U);
    EXPECT_EQ(pairs[0].first, "one");
    EXPECT_EQ(pairs[1].first, "three");
    EXPECT_EQ(pairs[2].first, std::string("\x00\xff", 2));
    EXPECT_EQ(pairs[2].second, CosObject::integer(4));
}

}  // namespace
}  // namespace quorvel::pdf
