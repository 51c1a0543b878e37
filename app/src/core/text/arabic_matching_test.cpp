#include "core/text/arabic_matching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regex/utf16.h"

namespace quorvel::text {
namespace {

TEST(ArabicMatchingTest, KeyFoldsMarksAndLetterVariants) {
    struct Row {
        const char* name;
        std::string text;
        std::string key;
    };
    const std::vector<Row> rows = {
        {"fatha, shadda and tatweel", "مُحَمّـد", "محمد"},
        {"alef with hamza", "أحمد", "احمد"},
        {"alef with hamza below and madda", "إيمان آمنة", "ايمان امنة"},
        {"Persian yeh and keheh", "کتابی", "كتابي"},
        {"alef maksura", "مصطفى", "مصطفي"},
        {"superscript alef", "هٰذا", "هذا"},
        {"Quranic sign", "ذَٰلِكَ\u06D6", "ذلك"},
        {"Latin unchanged", "Hello", "Hello"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(matchingKey(std::string_view(row.text)), row.key);
    }
}

TEST(ArabicMatchingTest, OffsetsLeadBackToTheSource) {
    // kaf, kasra, teh, fatha, alef, beh
    const std::u16string source = u"\u0643\u0650\u062A\u064E\u0627\u0628";
    const MatchingText folded = matchingText(source);
    EXPECT_EQ(folded.text, u"\u0643\u062A\u0627\u0628");
    ASSERT_TRUE(folded.starts.has_value());
    ASSERT_TRUE(folded.ends.has_value());
    EXPECT_EQ(*folded.starts, (std::vector<std::size_t>{0, 2, 4, 5}));
    EXPECT_EQ(*folded.ends, (std::vector<std::size_t>{2, 4, 5, 6}));
}

TEST(ArabicMatchingTest, LeadingMarkLeavesNoTraceAndUnchangedTextHasNoOffsets) {
    const MatchingText leading = matchingText(u"\u064E\u0628\u0623");
    EXPECT_EQ(leading.text, u"\u0628\u0627");
    EXPECT_EQ(*leading.starts, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(*leading.ends, (std::vector<std::size_t>{2, 3}));

    const MatchingText onlyMarks = matchingText(u"\u064E\u064F");
    EXPECT_TRUE(onlyMarks.text.empty());
    EXPECT_TRUE(onlyMarks.starts->empty());

    const MatchingText plain = matchingText(u"\u0643\u062A\u0628 abc");
    EXPECT_EQ(plain.text, u"\u0643\u062A\u0628 abc");
    EXPECT_FALSE(plain.starts.has_value());
    EXPECT_FALSE(plain.ends.has_value());
}

}  // namespace
}  // namespace quorvel::text
