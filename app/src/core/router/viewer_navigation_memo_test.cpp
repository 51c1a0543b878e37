#include "core/router/viewer_navigation_memo.h"

#include <gtest/gtest.h>

namespace quorvel::router {
namespace {

using nlohmann::json;

ViewerSource sourceNamed(const std::string& name) {
    ViewerSource source;
    source.name = name;
    return source;
}

TEST(ViewerNavigationMemoTest, SameExtraAndLocationReuseTheSource) {
    ViewerNavigationMemo memo;
    int computed = 0;
    const auto compute = [&] {
        ++computed;
        return sourceNamed("s" + std::to_string(computed));
    };
    const RouteExtra extra = RouteExtra::plain(json{{"path", "C:/a.pdf"}});

    EXPECT_EQ(memo.source(extra, "/viewer?x=1", compute).name, "s1");
    const RouteExtra copy = extra;  // the same object, as a rebuild of the route sees it
    EXPECT_EQ(memo.source(copy, "/viewer?x=1", compute).name, "s1");
    EXPECT_EQ(computed, 1);

    // An equal but new extra object is another navigation.
    EXPECT_EQ(memo.source(RouteExtra::plain(json{{"path", "C:/a.pdf"}}), "/viewer?x=1", compute).name, "s2");
    // So is another location with the same extra.
    const RouteExtra second = RouteExtra::plain(json{{"path", "C:/b.pdf"}});
    memo.source(second, "/viewer?x=1", compute);
    EXPECT_EQ(memo.source(second, "/viewer?x=2", compute).name, "s4");
    EXPECT_EQ(memo.source(second, "/viewer?x=2#f", compute).name, "s5");
}

TEST(ViewerNavigationMemoTest, NumbersAndNoExtraCompareByValue) {
    ViewerNavigationMemo memo;
    int computed = 0;
    const auto compute = [&] {
        ++computed;
        return ViewerSource{};
    };
    memo.source(RouteExtra::plain(3), "/viewer", compute);
    memo.source(RouteExtra::plain(3), "/viewer", compute);
    EXPECT_EQ(computed, 1);
    memo.source(RouteExtra{}, "/viewer", compute);
    memo.source(RouteExtra{}, "/viewer", compute);
    EXPECT_EQ(computed, 2);
}

TEST(ViewerNavigationMemoTest, BatchIsRebuiltOnlyWithTheSource) {
    ViewerNavigationMemo memo;
    int batches = 0;
    const auto batch = [&] {
        ++batches;
        return std::vector<ViewerSource>{sourceNamed("b" + std::to_string(batches))};
    };
    const RouteExtra extra = RouteExtra::plain(json{{"paths", json::array({"a"})}});
    memo.source(extra, "/viewer", [] { return ViewerSource{}; });
    EXPECT_EQ(memo.batch(batch)[0].name, "b1");
    memo.source(extra, "/viewer", [] { return ViewerSource{}; });
    EXPECT_EQ(memo.batch(batch)[0].name, "b1");
    memo.source(RouteExtra::plain(json{{"paths", json::array({"a"})}}), "/viewer", [] { return ViewerSource{}; });
    EXPECT_EQ(memo.batch(batch)[0].name, "b2");
}

TEST(ViewerRouteSourceTest, ReadsExtraAndQuery) {
    const json extra = {{"path", "C:/docs/a.pdf"},  {"workspaceId", "w1"},     {"workspaceRefId", "r1"},
                        {"page", "  4 "},           {"quote", "... some   text …"}, {"edit", true},
                        {"sign", "true"},           {"bytes", json::array({1, 2})}};
    const ViewerSource source = viewerRouteSource(extra, {{"documentId", "fromQuery"}});
    EXPECT_EQ(source.localPath, "C:/docs/a.pdf");
    EXPECT_EQ(source.renderMode, ViewerRenderMode::pdf);
    EXPECT_EQ(source.documentId, "fromQuery");
    EXPECT_EQ(source.workspaceId, "w1");
    EXPECT_EQ(source.workspaceRefId, "r1");
    ASSERT_TRUE(source.focus);
    EXPECT_EQ(source.focus->page, 4);
    EXPECT_EQ(source.focus->quote, "some text");
    EXPECT_TRUE(source.startEditing);
    EXPECT_FALSE(source.startSigning);
    EXPECT_EQ(source.bytes, (ByteBuffer{1, 2}));

    const ViewerSource fromExtra = viewerRouteSource(json{{"documentId", "d"}}, {{"documentId", "q"}});
    EXPECT_EQ(fromExtra.documentId, "d");
    EXPECT_EQ(fromExtra.renderMode, ViewerRenderMode::unsupported);
}

TEST(ViewerFocusTest, PageAndQuoteRules) {
    const struct {
        const char* name;
        json extra;
        std::optional<int> page;
        std::optional<std::string> quote;
        bool present;
    } rows[] = {
        {"integer page", {{"page", 3}}, 3, std::nullopt, true},
        {"real page truncated", {{"page", 3.9}}, 3, std::nullopt, true},
        {"page zero", {{"page", 0}}, std::nullopt, std::nullopt, false},
        {"page text", {{"page", " 12 "}}, 12, std::nullopt, true},
        {"page text not a number", {{"page", "12a"}}, std::nullopt, std::nullopt, false},
        {"ellipsis only", {{"quote", " … "}}, std::nullopt, std::nullopt, false},
        {"three dots both ends", {{"quote", "...a\tb..."}}, std::nullopt, "a b", true},
        {"both", {{"page", 2}, {"quote", "x"}}, 2, "x", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto focus = ViewerFocus::fromExtra(row.extra);
        ASSERT_EQ(focus.has_value(), row.present);
        if (focus) {
            EXPECT_EQ(focus->page, row.page);
            EXPECT_EQ(focus->quote, row.quote);
        }
    }
}

TEST(ViewerSourceResolverTest, PathsUrlsAndModes) {
    ViewerSourceInputs web;
    web.path = "https://example.com/files/report.docx";
    const ViewerSource fromWeb = ViewerSourceResolver::resolve(web);
    EXPECT_FALSE(fromWeb.localPath);
    EXPECT_EQ(fromWeb.url, "https://example.com/files/report.docx");
    EXPECT_EQ(fromWeb.renderMode, ViewerRenderMode::office);

    ViewerSourceInputs fileUrl;
    fileUrl.url = "file:///C:/My%20Docs/a.png";
    const ViewerSource local = ViewerSourceResolver::resolve(fileUrl);
    EXPECT_EQ(local.localPath, "C:/My Docs/a.png");
    EXPECT_FALSE(local.url);
    EXPECT_EQ(local.renderMode, ViewerRenderMode::image);

    ViewerSourceInputs storage;
    storage.url = "https://firebasestorage.googleapis.com/v0/b/x/o/a.pdf?alt=media&token=secret";
    EXPECT_EQ(ViewerSourceResolver::resolve(storage).url, "https://firebasestorage.googleapis.com/v0/b/x/o/a.pdf?alt=media");

    ViewerSourceInputs named;
    named.path = "C:/tmp/blob";
    named.name = "notes.md";
    EXPECT_EQ(ViewerSourceResolver::resolve(named).renderMode, ViewerRenderMode::markdown);
    EXPECT_EQ(ViewerSourceResolver::renderModeFor("blob", "image/webp"), ViewerRenderMode::image);
    EXPECT_EQ(ViewerSourceResolver::renderModeFor("a.unknown", ""), ViewerRenderMode::unsupported);
}

TEST(ViewerRouteInputTest, BatchWhenPathsElseSupportedSource) {
    ViewerNavigationMemo memo;
    RouteState state;
    state.location = "/viewer";
    state.extra = RouteExtra::plain(json{{"paths", json::array({"C:/a.pdf", "C:/b"})}, {"names", json::array({"A"})}});
    const ViewerRouteInput batch = viewerRouteInput(state, memo);
    ASSERT_TRUE(batch.batch);
    ASSERT_EQ(batch.batch->size(), 2u);
    EXPECT_EQ((*batch.batch)[0].name, "A");
    EXPECT_FALSE((*batch.batch)[1].name);

    state.extra = RouteExtra::plain(json{{"path", "C:/x.unknown"}});
    EXPECT_FALSE(viewerRouteInput(state, memo).source);
    state.extra = RouteExtra::plain(json{{"path", "C:/x.pdf"}});
    const ViewerRouteInput single = viewerRouteInput(state, memo);
    ASSERT_TRUE(single.source);
    EXPECT_FALSE(single.batch);
}

}  // namespace
}  // namespace quorvel::router
