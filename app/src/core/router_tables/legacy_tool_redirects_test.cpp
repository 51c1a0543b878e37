#include "core/router_tables/legacy_tool_redirects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/router_tables/route_table_test_support.h"

namespace quorvel::router {
namespace {

using testing::chainText;

struct AliasRow {
    const char* pattern;
    const char* location;  // a location the alias matches
    const char* target;    // where it redirects
};

// The aliases in route order.
const std::vector<AliasRow> kAliases = {
    {"/scan", "/scan", "/tools/scan"},
    {"/scan-edit", "/scan-edit", "/tools/scan-edit"},
    {"/book-scanner", "/book-scanner", "/tools/book-scanner"},
    {"/document-camera", "/document-camera", "/tools/document-camera"},
    {"/3d-scanner", "/3d-scanner", "/tools/3d-scanner"},
    {"/measure-ar", "/measure-ar", "/tools/measure"},
    {"/measure-photo", "/measure-photo", "/tools/measure/photo"},
    {"/studio/content-calendar", "/studio/content-calendar", "/tools/studio/content-calendar"},
    {"/studio", "/studio", "/tools/studio"},
    {"/verify", "/verify", "/tools/verify"},
    {"/document-preview", "/document-preview", "/tools/document-preview"},
    {"/ai-generator", "/ai-generator", "/tools/ai-generator"},
    {"/ai-document-explainer", "/ai-document-explainer", "/tools/ai-document-explainer"},
    {"/ai-reply-generator", "/ai-reply-generator", "/tools/ai-reply-generator"},
    {"/form-filler", "/form-filler", "/tools/form-filler"},
    {"/translator", "/translator", "/tools/translator"},
    {"/smart-analysis/:id", "/smart-analysis/s7", "/tools/smart-analysis/s7"},
    {"/pdf-tools", "/pdf-tools", "/tools/pdf"},
    {"/pdf-editor", "/pdf-editor", "/tools/pdf-editor"},
    {"/id-photo-maker", "/id-photo-maker", "/tools/id-photo-maker"},
    {"/business-card-scanner", "/business-card-scanner", "/tools/business-card-scanner"},
    {"/business-card-hub", "/business-card-hub", "/tools/business-card"},
    {"/business-card-editor", "/business-card-editor", "/tools/business-card/editor"},
    {"/pdf-form-filler", "/pdf-form-filler", "/tools/pdf-form-filler"},
    {"/conversion-tools", "/conversion-tools", "/tools/conversion"},
    {"/cv-builder", "/cv-builder", "/tools/cv-builder"},
    {"/cv/new", "/cv/new", "/tools/cv/new"},
    {"/cv/:id", "/cv/abc", "/tools/cv/abc"},
    {"/linkedin-import", "/linkedin-import", "/tools/linkedin-import"},
    {"/cover-letter", "/cover-letter", "/tools/cover-letter"},
    {"/cover-letter/:id", "/cover-letter/l2", "/tools/cover-letter/l2"},
    {"/receipt-creator", "/receipt-creator", "/tools/receipt-creator"},
    {"/receipt/:id", "/receipt/r9", "/tools/receipt/r9"},
    {"/contract-creator", "/contract-creator", "/tools/contract-creator"},
    {"/contract/:id", "/contract/c4", "/tools/contract/c4"},
    {"/nda-creator", "/nda-creator", "/tools/nda-creator"},
    {"/freelance-creator", "/freelance-creator", "/tools/freelance-creator"},
    {"/rental-creator", "/rental-creator", "/tools/rental-creator"},
    {"/ats-optimizer", "/ats-optimizer", "/tools/ats-optimizer"},
    {"/vocawisp", "/vocawisp", "/tools/vocawisp"},
    {"/vault", "/vault", "/tools/vault"},
    {"/zk-setup", "/zk-setup", "/tools/vault/setup"},
    {"/zk-recovery", "/zk-recovery", "/tools/vault/recovery"},
    {"/signatures", "/signatures", "/tools/signatures"},
    {"/signature-requests", "/signature-requests", "/tools/signature-requests"},
    {"/bulk-signature-send", "/bulk-signature-send", "/tools/bulk-signature-send"},
    {"/signature-templates", "/signature-templates", "/tools/signature-templates"},
    {"/sequential-signing", "/sequential-signing", "/tools/sequential-signing"},
    {"/sign-document", "/sign-document", "/tools/sign-document"},
    {"/edit-document", "/edit-document", "/tools/edit-document"},
    {"/organization", "/organization", "/tools/organization"},
    {"/bulk-export", "/bulk-export", "/tools/bulk-export"},
    {"/bridge", "/bridge", "/tools/bridge"},
    {"/print-preview", "/print-preview", "/tools/bridge/print-preview"},
    {"/drop-scan", "/drop-scan", "/tools/bridge/drop-scan"},
    {"/fax-send", "/fax-send", "/tools/bridge/fax-send"},
    {"/code-scan", "/code-scan", "/tools/code-scan"},
    {"/batch-scan", "/batch-scan", "/tools/batch-scan"},
    {"/qr-generator", "/qr-generator", "/tools/qr-generator"},
    {"/presentations", "/presentations", "/tools/presentations"},
    {"/presentation-editor", "/presentation-editor", "/tools/presentation-editor"},
    {"/template-gallery", "/template-gallery", "/tools/template-gallery"},
    {"/pdf-annotate", "/pdf-annotate", "/tools/pdf-annotate"},
    {"/translate-pdf", "/translate-pdf", "/tools/translate-pdf"},
    {"/stellaro", "/stellaro", "/tools/stellaro"},
    {"/doc-wallet", "/doc-wallet", "/tools/doc-wallet"},
    {"/document-packs", "/document-packs", "/tools/document-packs"},
    {"/recallis", "/recallis", "/tools/recallis"},
    {"/agents", "/agents", "/tools/agents"},
    {"/reminders", "/reminders", "/tools/reminders"},
    {"/workflows", "/workflows", "/tools/workflows"},
    {"/workflows/builder", "/workflows/builder", "/tools/workflows/builder"},
    {"/workflows/drafts", "/workflows/drafts", "/tools/workflows/drafts"},
    {"/workflows/business-context", "/workflows/business-context", "/tools/workflows/business-context"},
    {"/workflows/marketplace", "/workflows/marketplace", "/tools/workflows/marketplace"},
    {"/workflows/metrics/:id", "/workflows/metrics/w3", "/tools/workflows/metrics/w3"},
    {"/corpus-chat", "/corpus-chat", "/tools/corpus-chat"},
    {"/pebblink", "/pebblink", "/tools/pebblink"},
    {"/pebblink-radar", "/pebblink-radar", "/tools/pebblink/radar"},
    {"/pebblink-receive", "/pebblink-receive", "/tools/pebblink/receive"},
    {"/pebblink-qr", "/pebblink-qr", "/tools/pebblink/qr"},
    {"/pebblink-connection-mode", "/pebblink-connection-mode", "/tools/pebblink/connection-mode"},
    {"/reelwick", "/reelwick", "/tools/reelwick"},
    {"/reelwick-photo", "/reelwick-photo", "/tools/reelwick/photo"},
    {"/reelwick-video", "/reelwick-video", "/tools/reelwick/video"},
    {"/reelwick-collage", "/reelwick-collage", "/tools/reelwick/collage"},
    {"/ocr", "/ocr", "/tools/scan"},
    {"/templates", "/templates", "/tools/template-gallery"},
    {"/watermark", "/watermark", "/tools/studio/watermark"},
    {"/compress", "/compress", "/tools/pdf"},
};

RouteState stateAt(std::string path, std::string query = {}, std::map<std::string, std::string> parameters = {}) {
    RouteState state;
    state.path = path;
    state.query = query;
    state.location = query.empty() ? path : path + "?" + query;
    state.pathParameters = std::move(parameters);
    return state;
}

class LegacyToolRedirectsTest : public testing::RouteTableFixture {};

TEST_F(LegacyToolRedirectsTest, EveryAliasIsARedirectOnlyRouteInTableOrder) {
    const std::vector<RouteDef> routes = legacyToolRedirectRoutes();
    ASSERT_EQ(routes.size(), kAliases.size());
    ASSERT_EQ(routes.size(), kLegacyToolAliasCount);
    for (std::size_t i = 0; i < routes.size(); ++i) {
        SCOPED_TRACE(kAliases[i].pattern);
        EXPECT_EQ(routes[i].path, kAliases[i].pattern);
        EXPECT_TRUE(routes[i].name.empty());
        EXPECT_FALSE(routes[i].builder);
        EXPECT_TRUE(routes[i].redirect);
    }
}

TEST_F(LegacyToolRedirectsTest, EveryAliasLeadsToItsToolWithAndWithoutQuery) {
    for (const AliasRow& alias : kAliases) {
        SCOPED_TRACE(alias.location);
        const NavigationResolution plain = open(alias.location);
        ASSERT_GE(plain.chain.size(), 2u) << chainText(plain.chain);
        EXPECT_EQ(plain.chain[1], alias.target);

        const std::string withQuery = std::string(alias.location) + "?x=1&y=%20a+b";
        const NavigationResolution queried = open(withQuery);
        ASSERT_GE(queried.chain.size(), 2u) << chainText(queried.chain);
        EXPECT_EQ(queried.chain[1], std::string(alias.target) + "?x=1&y=%20a+b");
    }
}

TEST_F(LegacyToolRedirectsTest, AliasesComeFirstInTheAppTable) {
    const std::vector<RouteDef> table = appRouteTable();
    ASSERT_GT(table.size(), kAliases.size());
    for (std::size_t i = 0; i < kAliases.size(); ++i) {
        EXPECT_EQ(table[i].path, kAliases[i].pattern);
    }
    EXPECT_EQ(table[kAliases.size()].path, "/splash");
}

TEST_F(LegacyToolRedirectsTest, TheQueryIsCarriedUnchangedAndNeverMerged) {
    struct Case {
        const char* location;
        const char* target;
    };
    const std::vector<Case> cases = {
        {"/scan?mode=batch", "/tools/scan?mode=batch"},
        {"/compress", "/tools/pdf"},
        {"/cv/abc", "/tools/cv/abc"},
        {"/cv/abc?x=1", "/tools/cv/abc?x=1"},
        // Repeated keys, encoded text and an empty value stay exactly as written.
        {"/vault?a=1&a=2&b=&c=%2F", "/tools/vault?a=1&a=2&b=&c=%2F"},
        // An empty query adds nothing; a fragment is not part of the query.
        {"/vault?", "/tools/vault"},
        {"/vault?x=1#top", "/tools/vault?x=1"},
    };
    for (const Case& c : cases) {
        const NavigationResolution resolution = open(c.location);
        ASSERT_GE(resolution.chain.size(), 2u) << c.location;
        EXPECT_EQ(resolution.chain[1], c.target) << c.location;
    }
}

TEST_F(LegacyToolRedirectsTest, FirstMatchWinsAmongAliases) {
    // Its own alias, not "/studio".
    EXPECT_EQ(open("/studio/content-calendar").chain[1], "/tools/studio/content-calendar");
    // The fixed "/cv/new" is listed before "/cv/:id".
    EXPECT_EQ(open("/cv/new").chain[1], "/tools/cv/new");
    // Two old paths lead to one tool.
    EXPECT_EQ(open("/ocr").chain[1], open("/scan").chain[1]);
    EXPECT_EQ(open("/templates").chain[1], open("/template-gallery").chain[1]);
    EXPECT_EQ(open("/pdf-tools").chain[1], open("/compress").chain[1]);
}

TEST_F(LegacyToolRedirectsTest, AliasTargetsGoOnThroughTheirOwnRoutes) {
    // "/3d-scanner" -> "/tools/3d-scanner" -> "/tools/scan" (that route's own redirect).
    const NavigationResolution resolution = open("/3d-scanner?from=bookmark");
    EXPECT_EQ(resolution.chain, (std::vector<std::string>{"/3d-scanner?from=bookmark",
                                                          "/tools/3d-scanner?from=bookmark", "/tools/scan"}));
    EXPECT_EQ(resolution.state.name, "scan");
}

TEST_F(LegacyToolRedirectsTest, AnAliasWithoutItsIdLeadsToTheToolsTab) {
    const std::vector<RouteDef> routes = legacyToolRedirectRoutes();
    for (const RouteDef& route : routes) {
        if (route.path.find(":id") == std::string::npos) {
            continue;
        }
        SCOPED_TRACE(route.path);
        EXPECT_EQ(route.redirect(stateAt(route.path)), "/tools");
        EXPECT_EQ(route.redirect(stateAt(route.path, "", {{"id", ""}})), "/tools");
        EXPECT_EQ(route.redirect(stateAt(route.path, "q=1", {{"id", ""}})), "/tools?q=1");
    }
}

TEST_F(LegacyToolRedirectsTest, TheIdStaysOneSegment) {
    const std::vector<RouteDef> routes = legacyToolRedirectRoutes();
    const RouteDef& cv = routes[27];
    ASSERT_EQ(cv.path, "/cv/:id");
    // Path parameters arrive decoded; the id is encoded again so it cannot become a query or
    // a further segment of the new location.
    EXPECT_EQ(cv.redirect(stateAt("/cv/a%20b", "", {{"id", "a b"}})), "/tools/cv/a%20b");
    EXPECT_EQ(cv.redirect(stateAt("/cv/a%3Fb", "", {{"id", "a?b"}})), "/tools/cv/a%3Fb");
    EXPECT_EQ(cv.redirect(stateAt("/cv/a%2Fb", "", {{"id", "a/b"}})), "/tools/cv/a%2Fb");
    // Inserted once: an id that reads ":id" is not expanded again.
    EXPECT_EQ(cv.redirect(stateAt("/cv/:id", "", {{"id", ":id"}})), "/tools/cv/%3Aid");
}

TEST_F(LegacyToolRedirectsTest, ThePatternSetHoldsEveryAliasPattern) {
    const std::set<std::string>& patterns = legacyToolAliasPatterns();
    EXPECT_EQ(patterns.size(), kLegacyToolAliasCount);
    for (const AliasRow& alias : kAliases) {
        EXPECT_TRUE(patterns.contains(alias.pattern)) << alias.pattern;
    }
    EXPECT_FALSE(patterns.contains("/tools/scan"));
    // One set for the whole process.
    EXPECT_EQ(&patterns, &legacyToolAliasPatterns());
}

}  // namespace
}  // namespace quorvel::router
