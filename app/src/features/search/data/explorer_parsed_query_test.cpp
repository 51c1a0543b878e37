#include "features/search/data/explorer_parsed_query.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <unordered_set>

namespace quorvel::explorer {
namespace {

SearchQuery invoiceQuery() {
    SearchQuery query;
    query.terms = {"invoice"};
    query.phrases = {"tax year"};
    return query;
}

std::vector<QueryChip> invoiceChips() {
    return {QueryChip::term("invoice", true), QueryChip::phrase("tax year")};
}

TEST(ExplorerParsedQueryTest, CleanLineIsRunnableAndPrintsWithoutIssues) {
    const ParsedQuery parsed(invoiceQuery(), invoiceChips(), {});
    EXPECT_TRUE(parsed.isRunnable());
    EXPECT_EQ(parsed.canonical(), "+invoice \"tax year\"");
    EXPECT_EQ(parsed.toString(),
              "ParsedQuery(SearchQuery(terms: [invoice], phrases: [tax year]), chips: "
              "[QueryChip(+invoice), QueryChip(\"tax year\")])");
}

TEST(ExplorerParsedQueryTest, AdvisoryIssuesKeepItRunnableBlockingOnesDoNot) {
    struct Case {
        const char* name;
        std::vector<QueryIssue> issues;
        bool runnable;
    };
    const Case cases[] = {
        {"orIgnored", {QueryIssue::orIgnored()}, true},
        {"sizes", {QueryIssue::sizeUnsatisfiable(), QueryIssue::dateUnsatisfiable()}, true},
        {"unclosed", {QueryIssue::orIgnored(), QueryIssue::unclosedRegex("re:/ab")}, false},
        {"empty", {QueryIssue::emptyRegex("re://")}, false},
        {"invalid", {QueryIssue::invalidRegex("re:/(/", "missing )")}, false},
        {"advisoryRegexFlag", {QueryIssue::unknownRegexFlag("re:/a/q", "q")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedQuery parsed(invoiceQuery(), invoiceChips(), c.issues);
        EXPECT_EQ(parsed.isRunnable(), c.runnable);
        EXPECT_EQ(shouldRunExplorerQuery(parsed), c.runnable);
    }
}

TEST(ExplorerParsedQueryTest, TextFormListsIssuesWhenThereAreAny) {
    const ParsedQuery parsed(SearchQuery{}, {}, {QueryIssue::orIgnored(), QueryIssue::sizeNeedsUnit("size:>30")});
    EXPECT_EQ(parsed.toString(),
              "ParsedQuery(SearchQuery(), chips: [], issues: [QueryIssue(or: All words must match; \"or\" between "
              "words is ignored.), QueryIssue(size:>30: Add a unit to the size, e.g. 30 MB.)])");
    EXPECT_EQ(parsed.canonical(), "");
}

TEST(ExplorerParsedQueryTest, EqualityAndHashFollowOrderOfChipsAndIssues) {
    const ParsedQuery a(invoiceQuery(), invoiceChips(), {QueryIssue::orIgnored()});
    const ParsedQuery b(invoiceQuery(), invoiceChips(), {QueryIssue::orIgnored()});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());

    auto reversed = invoiceChips();
    std::swap(reversed[0], reversed[1]);
    const ParsedQuery swapped(invoiceQuery(), reversed, {QueryIssue::orIgnored()});
    EXPECT_NE(a, swapped);
    EXPECT_NE(a.hash(), swapped.hash());

    EXPECT_NE(a, ParsedQuery(invoiceQuery(), invoiceChips(), {}));
    SearchQuery other = invoiceQuery();
    other.hidden = true;
    EXPECT_NE(a, ParsedQuery(other, invoiceChips(), {QueryIssue::orIgnored()}));

    std::unordered_set<ParsedQuery> set{a, b, swapped};
    EXPECT_EQ(set.size(), 2U);
}

TEST(ExplorerParsedQueryTest, IssuesCompareByAllFourFields) {
    const QueryIssue issue = QueryIssue::notASize("size:>big", "big");
    EXPECT_EQ(issue.message(), "Not a size: \"big\". Try size:>30mb.");
    EXPECT_EQ(issue, QueryIssue("size:>big", "Not a size: \"big\". Try size:>30mb.", false, QueryIssueCode::notASize));
    EXPECT_NE(issue, QueryIssue("size:>big", "Not a size: \"big\". Try size:>30mb.", true, QueryIssueCode::notASize));
    EXPECT_NE(issue, QueryIssue("size:>big", "Not a size: \"big\". Try size:>30mb.", false, QueryIssueCode::notADate));
}

TEST(ExplorerParsedQueryTest, IssueMessagesInsertTheirValues) {
    EXPECT_EQ(QueryIssue::emptyValue("ext:", "ext").message(), "Nothing after \"ext:\".");
    EXPECT_EQ(QueryIssue::nothingToSearch("+").message(), "Nothing to search for in \"+\".");
    EXPECT_EQ(QueryIssue::unknownRegexFlag("re:/a/z", "z").message(), "Unknown regex flag \"z\" was ignored.");
    EXPECT_EQ(QueryIssue::invalidRegex("re:/(/", "missing closing parenthesis").message(),
              "Not a valid regular expression: missing closing parenthesis");
    EXPECT_EQ(QueryIssue::cannotExclude("-size:>1mb", ExclusionTarget::size).message(),
              "Use size:< or size:> instead of excluding a size.");
    EXPECT_EQ(QueryIssue::needsYesOrNo("hidden:maybe", YesNoSwitch::hidden).message(), "Use hidden:yes or hidden:no.");
    EXPECT_EQ(QueryIssue::sizeUnsatisfiable().token(), "size");
}

TEST(ExplorerParsedQueryTest, EqualChipsAreKeptOnce) {
    const ParsedQuery parsed(invoiceQuery(),
                             {QueryChip::term("a"), QueryChip::kind("pdf"), QueryChip::term("a"),
                              QueryChip(QueryChipKind::phrase, "a")},
                             {});
    EXPECT_EQ(parsed.canonical(), "a kind:pdf a");
    EXPECT_EQ(parsed.chips().size(), 3U);
}

TEST(ExplorerParsedQueryTest, ChipTokensInQuerySyntax) {
    SearchRegex regex{"inv.*", true, false, true, false};
    const std::vector<QueryChip> chips = {
        QueryChip::regex(regex),          QueryChip::kind("image", true), QueryChip::extension("pdf"),
        QueryChip::volume("D"),           QueryChip::folderScope("work"), QueryChip::content(false),
        QueryChip::hidden(true),          QueryChip::sort(SearchSort::largest),
        QueryChip::exclusion("draft"),
    };
    EXPECT_EQ(composeQuery(chips),
              "re:/inv.*/cs -kind:image ext:pdf in:D under:work content:no hidden:yes sort:largest -draft");
    EXPECT_EQ(chips[0].toString(), "QueryChip(re:/inv.*/cs)");
}

TEST(ExplorerParsedQueryTest, SearchQuerySetsCompareRegardlessOfOrderListsInOrder) {
    SearchQuery a;
    a.extensions = {"pdf", "docx"};
    SearchQuery b;
    b.extensions = {"docx", "pdf"};
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    a.terms = {"x", "y"};
    b.terms = {"y", "x"};
    EXPECT_NE(a, b);
    SearchQuery withRegex;
    withRegex.regex = SearchRegex{"a", false, false, false, false};
    SearchQuery otherFlag = withRegex;
    otherFlag.regex->unicode = true;
    EXPECT_NE(withRegex, otherFlag);
}

TEST(ExplorerParsedQueryTest, SearchQueryTextFormNamesNonEmptyParts) {
    SearchQuery query;
    query.excluded = {"draft"};
    query.kinds = {"image"};
    query.size = SizeRange{1024, std::nullopt};
    query.under = "/home/a";
    query.content = false;
    query.hidden = true;
    query.sort = SearchSort::newest;
    EXPECT_EQ(query.toString(),
              "SearchQuery(exclude: [draft], kinds: {image}, size: 1024.., under: /home/a, names only, hidden, "
              "sort: newest)");
}

TEST(ExplorerParsedQueryTest, RunsEmptyQueryOnlyForASortAndRefusesToSaveBlocked) {
    EXPECT_FALSE(shouldRunExplorerQuery(ParsedQuery(SearchQuery{}, {}, {})));
    SearchQuery sorted;
    sorted.sort = SearchSort::name;
    EXPECT_TRUE(shouldRunExplorerQuery(ParsedQuery(sorted, {QueryChip::sort(SearchSort::name)}, {})));

    EXPECT_EQ(savedExplorerQueryText(ParsedQuery(invoiceQuery(), invoiceChips(), {QueryIssue::orIgnored()})),
              "+invoice \"tax year\"");
    try {
        savedExplorerQueryText(ParsedQuery(invoiceQuery(), invoiceChips(), {QueryIssue::emptyRegex("re://")}));
        FAIL() << "a blocked query was saved";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "A query with a blocking issue cannot be saved.");
    }
}

}  // namespace
}  // namespace quorvel::explorer
