#include "core/ai/hashed_text_embedding.h"

#include <cmath>
#include <numeric>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvel::ai {
namespace {

double dot(const AiEmbedding& a, const AiEmbedding& b) {
    return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
}

TEST(HashedTextEmbeddingTest, WordsAreCaseFoldedRunsOfLettersAndDigits) {
    EXPECT_THAT(HashedTextEmbedding::words("Tax-Return 2024, STRASSE Straße!"),
                ::testing::ElementsAre("tax", "return", "2024", "strasse", "straße"));
    EXPECT_THAT(HashedTextEmbedding::words("ÉCOLE\xC3 x"), ::testing::ElementsAre("école", "x"));
    EXPECT_THAT(HashedTextEmbedding::words(" .,; "), ::testing::IsEmpty());
}

TEST(HashedTextEmbeddingTest, UnitLengthDeterministicAndCaseBlind) {
    const AiEmbedding a = HashedTextEmbedding::embed("Lease agreement for the flat");
    ASSERT_EQ(a.size(), HashedTextEmbedding::kDimension);
    EXPECT_NEAR(dot(a, a), 1.0, 1e-12);
    EXPECT_EQ(a, HashedTextEmbedding::embed("Lease agreement for the flat"));
    EXPECT_EQ(a, HashedTextEmbedding::embed("LEASE  agreement, for the FLAT."));
}

TEST(HashedTextEmbeddingTest, SharedWordsMakeCloserVectors) {
    const AiEmbedding query = HashedTextEmbedding::embed("electricity bill");
    const double related = dot(query, HashedTextEmbedding::embed("Your electricity bill for March is due"));
    const double unrelated = dot(query, HashedTextEmbedding::embed("Passport renewal appointment confirmation"));
    EXPECT_GT(related, 0.3);
    EXPECT_GT(related, unrelated + 0.2);
}

TEST(HashedTextEmbeddingTest, TextWithoutWordsGivesTheZeroVector) {
    const AiEmbedding none = HashedTextEmbedding::embed("  ?! ");
    ASSERT_EQ(none.size(), HashedTextEmbedding::kDimension);
    EXPECT_EQ(dot(none, none), 0.0);
}

}  // namespace
}  // namespace quorvel::ai
