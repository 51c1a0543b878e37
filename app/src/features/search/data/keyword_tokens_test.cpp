#include "features/search/data/keyword_tokens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document_keys/document_keys_test_support.h"
#include "core/document_keys/document_text_cipher.h"

namespace quorvel::search {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> words;
};

TEST(KeywordTokensTest, SplitsLowerCasesAndDropsShortSegments) {
    const std::vector<SplitCase> cases = {
        {"one-character segments dropped, - and / split", "e-mail a/b", {"mail"}},
        {"every listed separator", "aa_bb(cc)[dd]{ee}ff.gg,hh;ii:jj!kk?ll", {"aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii", "jj", "kk", "ll"}},
        {"runs of separators and white space", "  Tax \t\n--2024//Q1  ", {"tax", "2024", "q1"}},
        {"repeats are kept", "rent rent", {"rent", "rent"}},
        {"full Unicode lower case", "ÉCOLE Straße ΣΟΦΙΑ", {"école", "straße", "σοφια"}},
        {"no-break and ideographic spaces split", "ab\u00A0cd\u3000ef", {"ab", "cd", "ef"}},
        {"next line does not split but is trimmed", "\u0085ab\u0085", {"ab"}},
        {"two CJK units make a word, one does not", "日本 日", {"日本"}},
        {"an astral character is two units", "😀", {"😀"}},
        {"other punctuation stays in the word", "o'neil #1 €5", {"o'neil", "#1", "€5"}},
        {"nothing", "", {}},
    };
    for (const SplitCase& row : cases) {
        EXPECT_EQ(KeywordTokens::splitWords(row.text), row.words) << row.name;
    }
}

TEST(KeywordTokensTest, DocumentWordsComeInOrderDistinctAndCapped) {
    documents::Document document;
    document.title = "Tax Return";
    document.category = "tax";
    document.rawText = "Return filed: income, TAX 2024";
    document.tags = {"Finance", "income", "x"};
    EXPECT_THAT(KeywordTokens::documentWords(document), ElementsAre("tax", "return", "filed", "income", "2024", "finance"));

    documents::Document empty;
    EXPECT_THAT(KeywordTokens::documentWords(empty), IsEmpty());

    // 800 distinct two-character words; the first 2000 units of the text still hold 667 of them.
    // The title and category come first and only 500 words are kept in all.
    documents::Document large;
    large.title = "Title";
    large.category = "Category";
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::vector<std::string> textWords;
    std::string text;
    for (std::size_t i = 0; i < 800; ++i) {
        textWords.push_back(std::string{alphabet[i / alphabet.size()], alphabet[i % alphabet.size()]});
        text += textWords.back() + " ";
    }
    large.rawText = text;
    large.tags = {"tagged"};
    const std::vector<std::string> words = KeywordTokens::documentWords(large);
    ASSERT_EQ(words.size(), KeywordTokens::kMaxWords);
    EXPECT_EQ(words[0], "title");
    EXPECT_EQ(words[1], "category");
    EXPECT_EQ(words[2], textWords[0]);
    EXPECT_EQ(words[499], textWords[497]);
}

TEST(KeywordTokensTest, ReadsOnlyTheFirstTwoThousandUnitsOfTheText) {
    documents::Document document;
    // 1998 units of filler words, then "zz" straddling the limit and a word past it.
    std::string text(1997, 'a');
    text += " zzzz beyond";
    document.rawText = text;
    document.tags = {"tag"};
    EXPECT_THAT(KeywordTokens::documentWords(document), ElementsAre(std::string(1997, 'a'), "zz", "tag"));

    // The limit counts UTF-16 units: each "é" is one unit but two bytes.
    std::string accented;
    for (int i = 0; i < 1997; ++i) {
        accented += "é";
    }
    accented += " late";
    document.rawText = accented;
    document.tags = {};
    const std::vector<std::string> words = KeywordTokens::documentWords(document);
    ASSERT_EQ(words.size(), 2u) << "1997 units of é, then the blank and two letters of \"late\"";
    EXPECT_EQ(words[1], "la");
}

TEST(KeywordTokensTest, IndexTokenIsTheBlindTokenOnlyWithAKey) {
    const DocumentKey key = testing::testKey(3);
    EXPECT_EQ(KeywordTokens::indexToken("  Tax ", nullptr), "tax");
    EXPECT_EQ(KeywordTokens::indexToken("ÉCOLE", nullptr), "école");
    EXPECT_EQ(KeywordTokens::indexToken(" \t ", nullptr), std::nullopt);
    EXPECT_EQ(KeywordTokens::indexToken("", &key), std::nullopt);

    const std::optional<std::string> token = KeywordTokens::indexToken(" TAX ", &key);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->size(), DocumentTextCipher::kBlindTokenLength);
    EXPECT_EQ(token, DocumentTextCipher::blindToken("tax", key));
    EXPECT_NE(token, KeywordTokens::indexToken("tax", nullptr));
    const DocumentKey other = testing::testKey(9);
    EXPECT_NE(token, KeywordTokens::indexToken("tax", &other)) << "tokens differ per key";
}

TEST(KeywordTokensTest, BlankMeansOnlyWhiteSpace) {
    EXPECT_TRUE(KeywordTokens::isBlank(""));
    EXPECT_TRUE(KeywordTokens::isBlank(" \t\n\u00A0\u3000"));
    EXPECT_FALSE(KeywordTokens::isBlank(" a "));
    EXPECT_FALSE(KeywordTokens::isBlank("\u00A0é"));
}

}  // namespace
}  // namespace quorvel::search
