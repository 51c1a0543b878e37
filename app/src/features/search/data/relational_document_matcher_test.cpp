#include "features/search/data/relational_document_matcher.h"

#include <gtest/gtest.h>

namespace quorvel::search {
namespace {

using documents::Document;

documents::DocumentMap map(const nlohmann::json& json) { return json.get<documents::DocumentMap>(); }

Document documentWith(std::function<void(Document&)> change) {
    Document document;
    document.id = "d1";
    document.title = "Quarterly summary";
    change(document);
    return document;
}

TEST(RelationalDocumentMatcher, MatchesPersonInAnyCandidateText) {
    struct Case {
        const char* name;
        Document document;
        const char* person;
        bool expected;
    };
    const Case cases[] = {
        {"title", documentWith([](Document& d) { d.title = "Lease with John Smith"; }), "john smith", true},
        {"raw text", documentWith([](Document& d) { d.rawText = "Prepared for JANE DOE"; }), " Jane Doe ", true},
        {"category", documentWith([](Document& d) { d.category = "Smithson files"; }), "smith", true},
        {"tag", documentWith([](Document& d) { d.tags = {"Smith & Co"}; }), "smith", true},
        {"metadata text", documentWith([](Document& d) { d.metadata = map({{"client", "Ada Lovelace"}}); }), "lovelace",
         true},
        {"metadata number ignored", documentWith([](Document& d) { d.metadata = map({{"client", 42}}); }), "42", false},
        {"party list", documentWith([](Document& d) { d.extractedData = map({{"signers", {"Bob Ray", 7}}}); }), "bob",
         true},
        {"other extracted key ignored", documentWith([](Document& d) { d.extractedData = map({{"notes", "Bob"}}); }),
         "bob", false},
        {"non-ascii letters fold", documentWith([](Document& d) { d.title = "Vertrag MÜLLER"; }), "Müller", true},
        {"blank name", documentWith([](Document& d) { d.title = "   "; }), "  ", false},
        {"absent", documentWith([](Document&) {}), "smith", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RelationalDocumentMatcher::matchesPerson(row.document, row.person), row.expected);
    }
}

TEST(RelationalDocumentMatcher, MatchesActionByWordsAndSigners) {
    struct Case {
        const char* name;
        Document document;
        QueryActionIntent intent;
        bool expected;
    };
    const Case cases[] = {
        {"signed word", documentWith([](Document& d) { d.rawText = "Executed on 3 May"; }),
         QueryActionIntent::signed_, true},
        {"signer key alone",
         documentWith([](Document& d) { d.extractedData = map({{"signedBy", "Ann"}}); }), QueryActionIntent::signed_,
         true},
        {"blank signer", documentWith([](Document& d) { d.extractedData = map({{"signedBy", "  "}}); }),
         QueryActionIntent::signed_, false},
        {"empty signer list", documentWith([](Document& d) { d.extractedData = map({{"signers", nlohmann::json::array()}}); }),
         QueryActionIntent::signed_, false},
        {"created word in summary", documentWith([](Document& d) { d.aiSummary = "Drafted by legal"; }),
         QueryActionIntent::created, true},
        {"sent word in tag", documentWith([](Document& d) { d.tags = {"emailed"}; }), QueryActionIntent::sent, true},
        {"received phrase", documentWith([](Document& d) { d.description = "Delivered to the office"; }),
         QueryActionIntent::received, true},
        {"no word", documentWith([](Document&) {}), QueryActionIntent::received, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RelationalDocumentMatcher::matchesAction(row.document, row.intent), row.expected);
    }
}

}  // namespace
}  // namespace quorvel::search
