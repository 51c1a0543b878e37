#include "features/search/data/relational_query_extractor.h"

#include <gtest/gtest.h>

namespace quorvel::search {
namespace {

struct ExtractCase {
    const char* name;
    const char* query;
    std::optional<std::string> person;
    std::optional<QueryActionIntent> action;
    std::string matched;
};

TEST(RelationalQueryExtractor, ExtractsPersonActionAndMatchedText) {
    const ExtractCase cases[] = {
        {"signed by phrase", "contracts signed by john smith", "John Smith", QueryActionIntent::signed_,
         "signed by john smith"},
        {"name before signed", "john smith signed nda", "John Smith", QueryActionIntent::signed_,
         "john smith signed"},
        {"name before other action", "jane doe sent invoice", "Jane Doe", QueryActionIntent::sent, "jane doe"},
        {"upper case query", "  Contracts SIGNED BY Mary  ", "Mary", QueryActionIntent::signed_, "signed by mary"},
        {"no relation", "invoices from last month", std::nullopt, std::nullopt, ""},
        {"stop words only", "signed by the", std::nullopt, QueryActionIntent::signed_, ""},
        {"document word dropped from name", "contracts john signed", "John", QueryActionIntent::signed_,
         "contracts john signed"},
        // "signed?" is "signe" with an optional "d": the bare verb names no action.
        {"bare sign is no action", "docs to sign", std::nullopt, std::nullopt, ""},
        {"signature word", "signature pages", std::nullopt, QueryActionIntent::signed_, ""},
        {"received wins over sent", "sent and received", std::nullopt, QueryActionIntent::received, ""},
        {"sent inside a longer word", "present ideas", std::nullopt, QueryActionIntent::sent, ""},
        {"created", "created by bob", std::nullopt, QueryActionIntent::created, ""},
        {"action word first has no name", "received letters", std::nullopt, QueryActionIntent::received, ""},
        {"name needs an action for the generic pattern", "john smith report", std::nullopt, std::nullopt, ""},
        {"blank", "   ", std::nullopt, std::nullopt, ""},
    };
    for (const ExtractCase& row : cases) {
        SCOPED_TRACE(row.name);
        const RelationalQueryHints hints = RelationalQueryExtractor::extract(row.query);
        EXPECT_EQ(hints.personName, row.person);
        EXPECT_EQ(hints.actionIntent, row.action);
        EXPECT_EQ(hints.matchedText, row.matched);
    }
}

TEST(RelationalQueryExtractor, BlankQueryGivesTheEmptyHints) {
    EXPECT_TRUE(RelationalQueryExtractor::extract("").isEmpty());
    EXPECT_TRUE(RelationalQueryExtractor::extract(" \t ").isEmpty());
}

TEST(RelationalQueryExtractor, TokensToStripAreOrderedAndDistinct) {
    const RelationalQueryHints signedBy = RelationalQueryExtractor::extract("contracts signed by john smith");
    EXPECT_EQ(RelationalQueryExtractor::tokensToStrip(signedBy),
              (std::vector<std::string>{"signed", "sign", "signature", "by", "john", "smith"}));

    const RelationalQueryHints sent = RelationalQueryExtractor::extract("jane doe sent invoice");
    EXPECT_EQ(RelationalQueryExtractor::tokensToStrip(sent), (std::vector<std::string>{"sent", "jane", "doe"}));

    EXPECT_TRUE(RelationalQueryExtractor::tokensToStrip({}).empty());
}

}  // namespace
}  // namespace quorvel::search
