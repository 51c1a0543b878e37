#include "core/navigation/destination_matcher.h"

#include "core/navigation/destination_table.h"
#include "core/navigation/navigation_decision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::navigation {
namespace {

AppDestination place(std::string id, std::string title, std::vector<std::string> keywords = {},
                     std::optional<DestinationParam> param = std::nullopt) {
    AppDestination destination;
    destination.id = std::move(id);
    destination.path = "/" + destination.id;
    destination.title = std::move(title);
    destination.keywords = std::move(keywords);
    destination.platforms = kAllPlatforms;
    destination.param = std::move(param);
    return destination;
}

std::string describe(const std::vector<DestinationMatch>& matches) {
    std::string text;
    for (const DestinationMatch& match : matches) {
        text += (text.empty() ? "" : " ") + match.toString();
    }
    return text;
}

std::string describe(const std::optional<ParsedNavigation>& parsed) {
    if (!parsed) {
        return "none";
    }
    const NavigationIntent& base = intentBase(*parsed);
    const std::string common = "[" + base.query + (base.explicitRequest ? ", explicit" : "") + "]";
    if (const auto* navigate = std::get_if<NavigateIntent>(&*parsed)) {
        return "navigate " + navigate->match.destination->id + (navigate->namesRecord ? " (record)" : "") + " " +
               common;
    }
    if (const auto* choose = std::get_if<ChooseIntent>(&*parsed)) {
        std::string ids;
        for (const DestinationMatch& option : choose->options) {
            ids += (ids.empty() ? "" : ",") + option.destination->id;
        }
        return "choose " + ids + " " + common;
    }
    if (const auto* noPlace = std::get_if<NoPlaceIntent>(&*parsed)) {
        return "no place (" + std::to_string(noPlace->near.size()) + " near) " + common;
    }
    const auto& document = std::get<OpenDocumentIntent>(*parsed);
    return "document \"" + document.documentText + "\"" + (document.recent ? " recent" : "") + " (" +
           std::to_string(document.near.size()) + " near) " + common;
}

// A small table with the English vocabulary and one made-up language "xx" with aliases and
// translated titles, so that every score can be worked out by hand.
class SmallMatcherTest : public ::testing::Test {
protected:
    SmallMatcherTest() {
        destinations = {
            place("quotes", "Quotes", {"estimates", "price quotes"}),
            place("invoice", "Invoice"),
            place("toolsA", "Tools"),
            place("toolsB", "Tools"),
            place("report", "Daily Report", {"report daily"}),
            place("reports", "Reports"),
            place("sheets", "Sheets", {"reports"}),
            place("settings", "Settings"),
            place("board", "Whiteboard", {}, DestinationParam{DestinationParamKind::whiteboard, "boardId", {}}),
            place("settingsJa", "", {}),
            place("hidden", "Hidden"),
        };
        destinations.back().notNavigable = NonNavigableReason::needsInput;
        destinations[9].title = "Setup";

        locales.push_back(*destinationTermsFor("en"));
        DestinationLocaleTerms xx;
        xx.language = "xx";
        xx.openPhrases = {"abrir"};
        xx.recentPhrases = {"ultimo"};
        xx.aliases["sheets"] = {"reports", "tabellen"};
        xx.aliases["settingsJa"] = {"設定管理", "設定"};
        locales.push_back(xx);

        matcher = std::make_unique<DestinationMatcher>(
            destinations, locales, [](const AppDestination& destination, std::string_view language) {
                return language == "xx" && destination.id == "settings" ? std::string("Einstellungen")
                                                                         : destination.title;
            });
    }

    double scoreOf(std::string_view query, std::string_view id) const {
        for (const DestinationMatch& match : matcher->rank(query, {})) {
            if (match.destination->id == id) {
                return match.score;
            }
        }
        return 0;
    }

    const DestinationMatch* matchOf(const std::vector<DestinationMatch>& matches, std::string_view id) const {
        for (const DestinationMatch& match : matches) {
            if (match.destination->id == id) {
                return &match;
            }
        }
        return nullptr;
    }

    std::vector<AppDestination> destinations;
    std::vector<DestinationLocaleTerms> locales;
    std::unique_ptr<DestinationMatcher> matcher;
};

TEST_F(SmallMatcherTest, Scores) {
    struct Case {
        const char* name;
        const char* query;
        const char* id;
        double score;
    };
    const Case cases[] = {
        {"exact key", "quotes", "quotes", 100},
        {"compact form", "quote s", "quotes", 99},
        {"one unused word", "quotes extra", "quotes", 77.5},
        {"prefix quality", "invoices", "invoice", 85},
        {"prefix needs four characters on the shorter side", "invoic", "invoice", 85},
        {"prefix longer by more than three", "invoiceseee", "invoice", 0},
        {"reordered words stay below the exact forms", "quotes price", "quotes", 98},
        {"some term words unmatched", "price", "quotes", 20},
        {"translated title", "einstellungen", "settings", 100},
        {"CJK term inside the query", "設定変更", "settingsJa", 77.5},
        {"CJK query inside the term", "設定", "settingsJa", 100},
        {"CJK query part of a longer term only", "定管", "settingsJa", 20},
        {"single CJK character", "設", "settingsJa", 0},
        {"not navigable rows are never ranked", "hidden", "hidden", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(scoreOf(c.query, c.id), c.score);
    }
}

TEST_F(SmallMatcherTest, BestTermAndWeights) {
    const auto matches = matcher->rank("report daily extra", {});
    const DestinationMatch* report = matchOf(matches, "report");
    ASSERT_NE(report, nullptr);
    EXPECT_DOUBLE_EQ(report->score, 100 * (0.45 * 2.0 / 3.0 + 0.55));
    EXPECT_EQ(report->leftover, "extra");
    EXPECT_DOUBLE_EQ(report->weight, 2.0);  // the title wins the tie with the keyword
    EXPECT_TRUE(report->strong);

    // A keyword and a main alias that fold to one key add up.
    const DestinationMatch* sheets = matchOf(matcher->rank("reports", {}), "sheets");
    ASSERT_NE(sheets, nullptr);
    EXPECT_DOUBLE_EQ(sheets->weight, 2.5);
    const DestinationMatch* tabellen = matchOf(matcher->rank("tabellen", {}), "sheets");
    ASSERT_NE(tabellen, nullptr);
    EXPECT_DOUBLE_EQ(tabellen->weight, 0.5);
    EXPECT_FALSE(tabellen->strong);
    const DestinationMatch* translated = matchOf(matcher->rank("einstellungen", {}), "settings");
    ASSERT_NE(translated, nullptr);
    EXPECT_DOUBLE_EQ(translated->weight, 1.0);
    EXPECT_TRUE(translated->strong);
}

TEST_F(SmallMatcherTest, RankingOrderAndFilter) {
    EXPECT_TRUE(matcher->rank("", {}).empty());
    const auto tools = matcher->rank("tools", {});
    ASSERT_GE(tools.size(), 2U);
    EXPECT_EQ(tools[0].destination->id, "toolsA");  // equal scores keep table order
    EXPECT_EQ(tools[1].destination->id, "toolsB");

    const auto onlyB = matcher->rank("tools", [](const AppDestination& d) { return d.id != "toolsA"; });
    ASSERT_FALSE(onlyB.empty());
    EXPECT_EQ(onlyB[0].destination->id, "toolsB");

    const auto mixed = matcher->rank("quotes invoices", {});
    ASSERT_GE(mixed.size(), 2U);
    EXPECT_GE(mixed[0].score, mixed[1].score);
    EXPECT_EQ(describe(mixed), "DestinationMatch(quotes, 77.5, +\"invoices\") DestinationMatch(invoice, 65.9, +\"quotes\")");
}

TEST_F(SmallMatcherTest, Parse) {
    const auto all = DestinationFilter{};
    const auto notSettings = DestinationFilter([](const AppDestination& d) { return d.id != "settings"; });
    struct Case {
        const char* name;
        const char* request;
        DestinationFilter filter;
        const char* expected;
    };
    const Case cases[] = {
        {"one sure strong match", "quotes", all, "navigate quotes [quotes]"},
        {"with a verb it is explicit", "open quotes", all, "navigate quotes [quotes, explicit]"},
        {"two sure strong matches of equal weight", "tools", all, "choose toolsA,toolsB [tools, explicit]"},
        {"unequal weights: the heavier wins", "show reports", all, "navigate sheets [reports, explicit]"},
        {"a weak sure match needs a verb", "tabellen", all, "none"},
        {"a weak sure match with a verb", "open tabellen", all, "navigate sheets [tabellen, explicit]"},
        {"filter rejects the only sure match", "open settings", notSettings, "navigate settings [settings, explicit]"},
        {"without a verb a rejected match is not offered", "settings", notSettings, "none"},
        {"go somewhere unknown", "take me to zzz", all, "no place (0 near) [zzz, explicit]"},
        {"unknown words without a verb", "zzz", all, "none"},
        {"nothing but command words", "open the", all, "none"},
        {"recent document by name", "open my last quarterly plan", all,
         "document \"quarterly plan\" recent (0 near) [last quarterly plan, explicit]"},
        {"recent with nothing else", "open the latest", all, "none"},
        {"recent record destination", "open latest whiteboard", all,
         "navigate board (record) [latest whiteboard, explicit]"},
        {"record named by an unknown word", "open whiteboard zeta", all,
         "navigate board (record) [whiteboard zeta, explicit]"},
        {"a document name beside a fair match", "open quotes zeta", all,
         "document \"quotes zeta\" (1 near) [quotes zeta, explicit]"},
        {"go verb stays away from document guesses", "go to quotes zeta", all,
         "navigate quotes [quotes zeta, explicit]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(matcher->parse(c.request, c.filter)), c.expected);
    }
}

DestinationMatch scored(const AppDestination& destination, double score, std::string leftover = {},
                        double weight = 2.0) {
    return DestinationMatch{&destination, score, std::move(leftover), weight >= 1.0, weight};
}

TEST(NavigationDecision, ScoreBands) {
    const AppDestination a = place("a", "A");
    const AppDestination b = place("b", "B");
    const AppDestination c = place("c", "C");
    const AppDestination d = place("d", "D");
    NavigationReading verb;
    verb.query = "q";
    verb.verb = true;
    NavigationReading goVerb = verb;
    goVerb.goVerb = true;

    struct Case {
        const char* name;
        NavigationReading reading;
        std::vector<DestinationMatch> ranked;
        const char* expected;
    };
    const Case cases[] = {
        {"one match at 69 comes back through the near matches", verb, {scored(a, 69)}, "navigate a [q, explicit]"},
        {"80 and 75 are too close: choose", verb, {scored(a, 80), scored(b, 75)}, "choose a,b [q, explicit]"},
        {"the near threshold is the top score minus 20", verb, {scored(a, 75), scored(b, 70), scored(c, 54)},
         "choose a,b [q, explicit]"},
        {"at most three near matches", verb, {scored(a, 60), scored(b, 60), scored(c, 60), scored(d, 60)},
         "choose a,b,c [q, explicit]"},
        {"a clear lead", verb, {scored(a, 85), scored(b, 70)}, "navigate a [q, explicit]"},
        {"below 45 without a go verb", verb, {scored(a, 44)}, "none"},
        {"below 45 with a go verb", goVerb, {scored(a, 44), scored(b, 19)}, "no place (1 near) [q, explicit]"},
        {"two sure matches, the heavier wins", verb, {scored(a, 100, {}, 0.5), scored(b, 100, {}, 2.0)},
         "navigate b [q, explicit]"},
        {"three of four equal sure matches", verb,
         {scored(a, 100), scored(b, 100), scored(c, 100), scored(d, 100)}, "choose a,b,c [q, explicit]"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        NavigationDecisionInputs inputs;
        inputs.ranked = row.ranked;
        inputs.rankRejected = [] { return std::vector<DestinationMatch>{}; };
        inputs.rankWithFilter = [](std::string_view) { return std::vector<DestinationMatch>{}; };
        inputs.hasUnknownWord = [](std::string_view) { return false; };
        EXPECT_EQ(describe(decideNavigation(row.reading, inputs)), row.expected);
    }
}

TEST(NavigationDecision, NearMatches) {
    const AppDestination a = place("a", "A");
    EXPECT_TRUE(nearMatches({}).empty());
    EXPECT_EQ(nearMatches({scored(a, 50), scored(a, 44)}).size(), 1U);
    EXPECT_EQ(nearMatches({scored(a, 30), scored(a, 20)}, 20).size(), 2U);
    EXPECT_TRUE(hasRecords(place("w", "W", {}, DestinationParam{DestinationParamKind::base, "baseId", {}})));
    EXPECT_FALSE(hasRecords(place("q", "Q", {}, DestinationParam{DestinationParamKind::quote, "id", {}})));
}

TEST(DestinationMatch, Text) {
    const AppDestination report = place("report", "Report");
    EXPECT_EQ(scored(report, 87.26, "report").toString(), "DestinationMatch(report, 87.3, +\"report\")");
    EXPECT_EQ(scored(report, 100).toString(), "DestinationMatch(report, 100.0)");
}

TEST(DestinationMatcherShared, ReadsRequests) {
    const DestinationMatcher& matcher = DestinationMatcher::instance();
    struct Case {
        const char* request;
        const char* query;
        bool verb;
        bool goVerb;
        bool recent;
        const char* withoutRecent;
    };
    const Case cases[] = {
        {"please open the quotes", "quotes", true, false, false, "quotes"},
        {"take me to settings", "settings", true, true, false, "settings"},
        {"open my last invoice", "last invoice", true, false, true, "invoice"},
        {"Open invoice", "open invoice", false, false, false, "open invoice"},  // itself a term
        {"Could you show me the PDF tools, please?", "pdf tools", true, false, false, "pdf tools"},
        {"Zeig mir bitte die Angebote", "angebote", true, false, false, "angebote"},
        {"geh zur Seite Einstellungen", "einstellungen", true, true, false, "einstellungen"},
        {"", "", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const NavigationReading reading = matcher.read(c.request);
        EXPECT_EQ(reading.query, c.query);
        EXPECT_EQ(reading.verb, c.verb);
        EXPECT_EQ(reading.goVerb, c.goVerb);
        EXPECT_EQ(reading.recent, c.recent);
        EXPECT_EQ(reading.withoutRecent, c.withoutRecent);
    }
}

TEST(DestinationMatcherShared, ParsesRequests) {
    const DestinationMatcher& matcher = DestinationMatcher::instance();
    struct Case {
        const char* request;
        const char* expected;
    };
    const Case cases[] = {
        {"take me to settings", "navigate settings [settings, explicit]"},
        {"please open the quotes", "navigate quotes [quotes, explicit]"},
        {"open my last invoice", "document \"invoice\" recent (2 near) [last invoice, explicit]"},
        {"show me my favourites", "navigate readerStarred [favourites, explicit]"},
        {"merge pdf", "none"},  // a keyword alone is weak: it needs a verb
        {"open merge pdf", "navigate pdfTools [merge pdf, explicit]"},
        {"open recent files", "navigate readerRecents [recent files, explicit]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(describe(matcher.parse(c.request, {})), c.expected);
    }
}

}  // namespace
}  // namespace quorvel::navigation
