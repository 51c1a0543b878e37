#include "shared/localization/confirmation_token.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel {
namespace {

TEST(MatchesConfirmationTokenTest, EnglishOrTranslatedWordInAnyCaseWithBlanks) {
    struct Row {
        const char* typed;
        const char* word;
        bool expected;
    };
    const std::vector<Row> rows{
        {" approve ", "APPROUVER", true},
        {"APPROVE", "APPROUVER", true},
        {"Approve", "", true},
        {"approuver", "APPROUVER", true},
        {"  Approuver\u00a0", " approuver ", true},
        {"onayla", "ONAYLA", true},
        {"genehmigen", "Genehmigen", true},
        {"утвердить", "УТВЕРДИТЬ", true},
        {"approved", "APPROUVER", false},
        {"app rove", "APPROUVER", false},
        {"", "", false},
        {"   ", "", false},
        {"\u3000", "   ", false},
        {"", "APPROUVER", false},
        {"no", "APPROUVER", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(matchesConfirmationToken(row.typed, row.word), row.expected)
            << "typed \"" << row.typed << "\" word \"" << row.word << "\"";
    }
}

}  // namespace
}  // namespace quorvel
