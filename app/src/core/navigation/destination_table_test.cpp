#include "core/navigation/destination_table.h"

#include "core/navigation/destination_title.h"
#include "core/navigation/fold_for_match.h"
#include "shared/localization/ui_text_translations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quorvel::navigation {
namespace {

const AppDestination& row(std::string_view id) {
    const AppDestination* found = destinationById(id);
    if (found == nullptr) {
        throw std::runtime_error("no row " + std::string(id));
    }
    return *found;
}

std::vector<std::string> idsWhere(const std::function<bool(const AppDestination&)>& test) {
    std::vector<std::string> ids;
    for (const AppDestination& destination : appDestinations()) {
        if (test(destination)) {
            ids.push_back(destination.id);
        }
    }
    return ids;
}

bool isLowerCamel(const std::string& id) {
    return !id.empty() && id.front() >= 'a' && id.front() <= 'z' &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool wellFormedPath(const std::string& path) {
    if (path.empty() || path.front() != '/') {
        return false;
    }
    if (path == "/") {
        return true;
    }
    if (path.back() == '/' || path.find("//") != std::string::npos) {
        return false;
    }
    return std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
               c == '_' || c == ':';
    });
}

TEST(DestinationTable, Integrity) {
    const auto rows = appDestinations();
    ASSERT_EQ(rows.size(), kDestinationCount);
    EXPECT_EQ(rows.front().id, "splash");
    EXPECT_EQ(rows.back().id, "requestFiles");

    std::set<std::string> ids;
    std::size_t keywordTotal = 0;
    for (const AppDestination& destination : rows) {
        SCOPED_TRACE(destination.id);
        EXPECT_TRUE(ids.insert(destination.id).second) << "duplicate id";
        EXPECT_TRUE(isLowerCamel(destination.id));
        EXPECT_TRUE(wellFormedPath(destination.path)) << destination.path;
        // Untitled rows carry the blank glyph; titled rows a real one.
        EXPECT_EQ(destination.title.empty(), destination.icon.isBlank());
        keywordTotal += destination.keywords.size();
        if (destination.navigable()) {
            EXPECT_GE(destination.keywords.size(), 2U);
            EXPECT_LE(destination.keywords.size(), 9U);
            EXPECT_FALSE(destination.platforms.empty());
            EXPECT_FALSE(destination.title.empty());
            EXPECT_FALSE(destination.note.has_value());
            for (const std::string& keyword : destination.keywords) {
                EXPECT_FALSE(foldForMatch(keyword).empty());
                if (destination.id != "login") {  // its keywords are the fixed sign-in phrases
                    EXPECT_NE(foldForMatch(keyword), foldForMatch(destination.title)) << "keyword repeats the title";
                }
            }
        } else {
            EXPECT_TRUE(destination.keywords.empty());
            EXPECT_TRUE(destination.platforms.empty());
            ASSERT_TRUE(destination.note.has_value());
            EXPECT_FALSE(destination.note->empty());
        }
        if (destination.param) {
            const std::string placeholder = ":" + destination.param->name;
            EXPECT_NE(destination.path.find(placeholder), std::string::npos) << "param names no path segment";
            if (destination.param->listId) {
                EXPECT_NE(destinationById(*destination.param->listId), nullptr);
            }
        }
    }
    EXPECT_EQ(keywordTotal, 669U);
    EXPECT_EQ(navigableDestinations().size(), kNavigableDestinationCount);
}

TEST(DestinationTable, SparseColumns) {
    std::map<NonNavigableReason, std::size_t> reasons;
    for (const AppDestination& destination : appDestinations()) {
        if (destination.notNavigable) {
            ++reasons[*destination.notNavigable];
        }
    }
    EXPECT_EQ(reasons[NonNavigableReason::bootSurface], 4U);
    EXPECT_EQ(reasons[NonNavigableReason::alias], 5U);
    EXPECT_EQ(reasons[NonNavigableReason::needsInput], 25U);
    EXPECT_EQ(reasons[NonNavigableReason::sharedLink], 15U);
    EXPECT_EQ(reasons[NonNavigableReason::self], 2U);

    EXPECT_EQ(idsWhere([](const AppDestination& d) { return d.largeScreenOnly; }),
              (std::vector<std::string>{"daubly", "daublyCanvas"}));
    EXPECT_EQ(idsWhere([](const AppDestination& d) { return d.beta; }), (std::vector<std::string>{"myDrive"}));
    EXPECT_EQ(idsWhere([](const AppDestination& d) { return d.mode == DestinationMode::go; }).size(), 16U);
    EXPECT_EQ(idsWhere([](const AppDestination& d) { return d.place.has_value(); }).size(), 9U);
    EXPECT_EQ(idsWhere([](const AppDestination& d) { return d.param.has_value(); }).size(), 16U);

    const auto ledgerine = idsWhere([](const AppDestination& d) { return d.flag == DestinationFlag::ledgerine; });
    ASSERT_EQ(ledgerine.size(), 20U);
    EXPECT_EQ(ledgerine.front(), "ledgerine");
    EXPECT_EQ(ledgerine.back(), "ledgerineInvoiceDetail");
    EXPECT_EQ(idsWhere([](const AppDestination& d) { return d.flag.has_value(); }).size(), 34U);

    const PolicySet both{DestinationPolicy::ai, DestinationPolicy::cloud};
    const PolicySet aiOnly{DestinationPolicy::ai};
    const PolicySet cloudOnly{DestinationPolicy::cloud};
    EXPECT_EQ(idsWhere([&](const AppDestination& d) { return d.policies == both; }).size(), 9U);
    EXPECT_EQ(idsWhere([&](const AppDestination& d) { return d.policies == aiOnly; }).size(), 17U);
    EXPECT_EQ(idsWhere([&](const AppDestination& d) { return d.policies == cloudOnly; }).size(), 63U);

    struct ParamCase {
        const char* id;
        DestinationParamKind kind;
        const char* name;
        std::optional<std::string> listId;
    };
    const ParamCase params[] = {
        {"quoteDetail", DestinationParamKind::quote, "id", "quotes"},
        {"cellarine", DestinationParamKind::document, "id", std::nullopt},
        {"conversionWorkflow", DestinationParamKind::conversion, "conversionId", "conversionTools"},
        {"daublyCanvas", DestinationParamKind::daubly, "canvasId", "daubly"},
        {"transferDetail", DestinationParamKind::transfer, "transferId", "transfers"},
    };
    for (const ParamCase& c : params) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(row(c.id).param.has_value());
        EXPECT_EQ(*row(c.id).param, (DestinationParam{c.kind, c.name, c.listId}));
    }
    EXPECT_EQ(row("readerNotes").place, ReaderPlace::notes);
    EXPECT_EQ(row("universalViewer").place, std::nullopt);
    EXPECT_EQ(row("readerHome").mode, DestinationMode::go);
    EXPECT_EQ(row("quotes").mode, DestinationMode::push);
}

TEST(DestinationTable, RowsAsWritten) {
    const AppDestination& invite = row("publicOrganizationInvite");
    EXPECT_EQ(invite.path, "/invite/:orgId/:memberId");
    EXPECT_EQ(invite.notNavigable, NonNavigableReason::sharedLink);
    const AppDestination& login = row("login");
    EXPECT_EQ(login.title, "Sign In");
    EXPECT_EQ(login.access, DestinationAccess::signedOut);
    EXPECT_EQ(login.platforms, kAllPlatforms);
    EXPECT_EQ(login.keywords,
              (std::vector<std::string>{"log in", "login", "sign in", "signin", "log into my account"}));
    EXPECT_EQ(row("myDrive").keywords, (std::vector<std::string>{"drive", "my drive", "cloud drive", "cloud storage",
                                                                 "my files in the cloud", "free up space"}));
    EXPECT_EQ(row("pdfTools").keywords,
              (std::vector<std::string>{"merge pdf", "split pdf", "compress pdf", "pdf toolkit"}));
    EXPECT_EQ(row("carrowel").platforms, PlatformSet{DestinationPlatform::web});
    EXPECT_EQ(row("emailConnect").title, "Roroz Izovozi");
    EXPECT_EQ(row("faxSend").flag, DestinationFlag::cloudFax);
    EXPECT_EQ(row("myDrive").toString(), "AppDestination(myDrive, /drive)");
}

TEST(DestinationLookups, ById) {
    ASSERT_NE(destinationById("requestFiles"), nullptr);
    EXPECT_EQ(destinationById("requestFiles"), &appDestinations()[249]);
    EXPECT_EQ(destinationById(""), nullptr);
    EXPECT_EQ(destinationById("RequestFiles"), nullptr);
    ASSERT_NE(destinationById("splash"), nullptr);
}

TEST(DestinationLookups, ByPathAndLocation) {
    struct Case {
        const char* name;
        const char* text;
        const char* byPath;       // null for none
        const char* forLocation;  // null for none
    };
    const Case cases[] = {
        {"reader places share the viewer path", "/viewer", "universalViewer", "universalViewer"},
        {"boot surfaces are not navigable", "/splash", nullptr, nullptr},
        {"exact path before the pattern", "/quotes/new", "quoteNew", "quoteNew"},
        {"a pattern matches a value", "/quotes/42", nullptr, "quoteDetail"},
        {"the query is ignored", "/tools/daubly/abc?x=1", nullptr, "daublyCanvas"},
        {"a segment count that differs", "/tools/daubly/abc/def", nullptr, nullptr},
        {"a fragment is ignored", "/settings#top", nullptr, "settings"},
        {"two parameters", "/invite/org/member", nullptr, nullptr},
        {"scheme and host", "quorvel://app/tools/pdf", nullptr, "pdfTools"},
        {"bad escape keeps the whole text", "/tools/cv/%zz", nullptr, "cvEdit"},
        {"unknown path", "/nowhere", nullptr, nullptr},
        {"no pattern by path", "/quotes/:id", "quoteDetail", "quoteDetail"},
        {"workspace detail", "/workspaces/w1", nullptr, "workspaceDetail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AppDestination* byPath = destinationByPath(c.text);
        const AppDestination* forLocation = destinationForLocation(c.text);
        EXPECT_EQ(byPath ? byPath->id : "none", c.byPath ? c.byPath : "none");
        EXPECT_EQ(forLocation ? forLocation->id : "none", c.forLocation ? c.forLocation : "none");
    }
}

TEST(DestinationLookups, Location) {
    EXPECT_EQ(row("quoteDetail").location("a b/c"), "/quotes/a%20b%2Fc");
    EXPECT_EQ(row("quoteDetail").location(), "/quotes/:id");
    EXPECT_EQ(row("quotes").location("7"), "/quotes");
    EXPECT_EQ(row("transferDetail").location("ä?&"), "/transfers/%C3%A4%3F%26");
    EXPECT_EQ(row("cvEdit").location("it's (new)!"), "/tools/cv/it's%20(new)!");
}

TEST(DestinationTitle, TranslatedAtDisplayTime) {
    EXPECT_EQ(destinationTitle(row("quotes"), "en"), "Quotes");
    // A language whose tables are not loaded shows the English title.
    EXPECT_EQ(destinationTitle(row("quotes"), "eo"), "Quotes");
    UiTextLocaleTables tables;
    tables.strings.emplace("Quotes", "Kvotoj");
    UiTextTranslations::install("zz", std::move(tables));
    EXPECT_EQ(destinationTitle(row("quotes"), "zz"), "Kvotoj");
    EXPECT_EQ(destinationTitle(row("trash"), "zz"), "Trash");
}

}  // namespace
}  // namespace quorvel::navigation
