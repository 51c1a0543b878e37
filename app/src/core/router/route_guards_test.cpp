#include "core/router/route_guards.h"

#include <gtest/gtest.h>

#include "core/router/link_safety.h"

namespace quorvel::router {
namespace {

TEST(RouteGuardsTest, ParametersMustBeSingleSegments) {
    const struct {
        const char* value;
        bool accepted;
    } rows[] = {{"a/b", false}, {".", false}, {"..", false}, {"...", true}, {"a.b", true}, {"", true}, {"a\\b", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(routeParametersAreSingleSegments({{"ok", "x"}, {"id", row.value}}), row.accepted);
    }
    EXPECT_TRUE(routeParametersAreSingleSegments({}));
}

TEST(RouteGuardsTest, RemoteHostPathsAreRefused) {
    const struct {
        const char* name;
        const char* location;
        const char* path;
        bool remote;
    } rows[] = {
        {"two slashes", "/viewer", "//server/share/x.pdf", true},
        {"unc backslashes", "/viewer", "\\\\server\\share\\x.pdf", true},
        {"mixed separators", "/tools/document-preview", "/\\server/x", true},
        {"file with host", "/viewer", "file://server/x.pdf", true},
        {"file with four slashes", "/viewer", "file:////server/x.pdf", true},
        {"network folder", "/viewer", "/Network/x", true},
        {"net folder", "/viewer", "/net", true},
        {"net reached by dots", "/viewer", "/tmp/../net/x", true},
        {"net by repeated slashes", "/viewer", "/./net//x", true},
        {"file url to net", "/viewer", "file:///net/host/x", true},
        {"undecodable file url", "/viewer", "file://%ZZ/x", true},
        {"local file url", "/viewer", "file:///C:/x.pdf", false},
        {"localhost file url", "/viewer", "file://localhost/x.pdf", false},
        {"windows path", "/viewer", "C:/x.pdf", false},
        {"netflix folder", "/viewer", "/netflix/x", false},
        {"blank surrounded", "/viewer", "  //server/x", true},
        {"other route", "/documents", "//server/x", false},
        {"empty path", "/viewer", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(linkQueryPathNamesRemoteHost(row.location, {{"path", row.path}}), row.remote);
    }
    EXPECT_FALSE(linkQueryPathNamesRemoteHost("/viewer", {}));
}

TEST(RouteGuardsTest, OnlyLibraryDocumentsMayNameTheirFileInTheQuery) {
    const struct {
        const char* name;
        const char* location;
        std::map<std::string, std::string> query;
        bool names;
    } rows[] = {
        {"viewer path", "/viewer", {{"path", "C:/x.pdf"}}, true},
        {"viewer url", "/viewer", {{"url", "https://x/y.pdf"}}, true},
        {"viewer with document id", "/viewer", {{"path", "C:/x.pdf"}, {"documentId", "d1"}}, false},
        {"viewer with empty document id", "/viewer", {{"path", "C:/x.pdf"}, {"documentId", ""}}, true},
        {"preview with document id", "/tools/document-preview", {{"path", "x"}, {"documentId", "d1"}}, true},
        {"empty values", "/viewer", {{"path", ""}, {"url", ""}}, false},
        {"other route", "/tools/pdf", {{"path", "x"}}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(linkQueryNamesFileSource(row.location, row.query), row.names);
    }
}

TEST(LinkSafetyTest, NamesRemoteHost) {
    EXPECT_TRUE(namesRemoteHost("file://HOST/x"));
    EXPECT_FALSE(namesRemoteHost("file://LOCALHOST/x"));
    EXPECT_FALSE(namesRemoteHost("file:///x"));
    EXPECT_FALSE(namesRemoteHost("https://host/x"));
    EXPECT_FALSE(namesRemoteHost("/"));
}

}  // namespace
}  // namespace quorvel::router
