#include "core/links/link_uri.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace quorvel::links {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

struct ParseRow {
    const char* name;
    std::string text;
    std::string scheme;
    std::string host;
    std::string path;
    std::optional<std::string> query;
    std::string normalized;
};

TEST(LinkUriTest, ParsesAndNormalisesEveryPart) {
    const ParseRow rows[] = {
        {"app link with host only", "quorvel://settings", "quorvel", "settings", "", std::nullopt,
         "quorvel://settings"},
        {"app link with empty host", "quorvel:///tools/pdf", "quorvel", "", "/tools/pdf", std::nullopt,
         "quorvel:///tools/pdf"},
        {"host and path", "quorvel://tools/pdf?x=1", "quorvel", "tools", "/pdf", "x=1", "quorvel://tools/pdf?x=1"},
        {"scheme lower-cased, host kept", "QUORVEL://Drive/agent", "quorvel", "Drive", "/agent", std::nullopt,
         "quorvel://Drive/agent"},
        {"web link with port and fragment", "https://www.quorvel.app:8443/share/a#top", "https", "www.quorvel.app",
         "/share/a", std::nullopt, "https://www.quorvel.app:8443/share/a#top"},
        {"blank in path is escaped", "https://x.org/a b", "https", "x.org", "/a%20b", std::nullopt,
         "https://x.org/a%20b"},
        {"non-ASCII in path is escaped", "quorvel:///caf\xC3\xA9", "quorvel", "", "/caf%C3%A9", std::nullopt,
         "quorvel:///caf%C3%A9"},
        {"broken escape is escaped", "quorvel:///a%zz", "quorvel", "", "/a%25zz", std::nullopt, "quorvel:///a%25zz"},
        {"unreserved escapes decoded, others upper-cased", "quorvel:///%61%2f", "quorvel", "", "/a%2F", std::nullopt,
         "quorvel:///a%2F"},
        {"dot segments removed", "https://x.org/tools/../settings/./a", "https", "x.org", "/settings/a", std::nullopt,
         "https://x.org/settings/a"},
        {"escaped dot segments removed too", "quorvel:///tools/%2E%2E/vault", "quorvel", "", "/vault", std::nullopt,
         "quorvel:///vault"},
        {"dot segments cannot climb above the root", "quorvel:///../../etc", "quorvel", "", "/etc", std::nullopt,
         "quorvel:///etc"},
        {"relative location", "/login?open=%2Fdocuments", "", "", "/login", "open=%2Fdocuments",
         "/login?open=%2Fdocuments"},
        {"colon after the first slash is no scheme", "/a:b", "", "", "/a:b", std::nullopt, "/a:b"},
        {"mailto", "mailto:someone@example.org?subject=Hi", "mailto", "", "someone@example.org", "subject=Hi",
         "mailto:someone@example.org?subject=Hi"},
        {"empty query kept", "quorvel://x?", "quorvel", "x", "", "", "quorvel://x?"},
        {"IPv6 host", "http://[::1]:80/a", "http", "[::1]", "/a", std::nullopt, "http://[::1]:80/a"},
        {"empty authority keeps a double slash path apart", "quorvel:////evil.org/x", "quorvel", "",
         "//evil.org/x", std::nullopt, "quorvel:////evil.org/x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto link = LinkUri::parse(row.text);
        ASSERT_TRUE(link.has_value());
        EXPECT_EQ(link->scheme(), row.scheme);
        EXPECT_EQ(link->host(), row.host);
        EXPECT_EQ(link->path(), row.path);
        EXPECT_EQ(link->hasQuery(), row.query.has_value());
        EXPECT_EQ(link->query(), row.query.value_or(""));
        EXPECT_EQ(link->toString(), row.normalized);
        EXPECT_EQ(link->text(), row.text);
    }
}

TEST(LinkUriTest, RefusesMalformedSchemesAndAuthorities) {
    const std::pair<const char*, std::string> rows[] = {
        {"scheme starting with a digit", "1http://x.org"},
        {"empty scheme", ":foo"},
        {"blank in scheme", "ht tp://x.org"},
        {"two @ in the authority", "https://a@b@evil.org/"},
        {"backslash in the host", "https://evil.org\\@good.org/"},
        {"blank in the host", "https://exa mple.org/"},
        {"control in the host", "https://exa\x01mple.org/"},
        {"broken escape in the host", "https://exa%zzmple.org/"},
        {"port with letters", "https://x.org:80a/"},
        {"port above 65535", "https://x.org:65536/"},
        {"unclosed IP literal", "http://[::1/"},
        {"IP literal with letters", "http://[zz::1]/"},
        {"junk after IP literal", "http://[::1]x/"},
        {"too long", "quorvel:///" + std::string(kMaxLinkBytes, 'a')},
    };
    for (const auto& [name, text] : rows) {
        EXPECT_FALSE(LinkUri::parse(text).has_value()) << name;
    }
}

TEST(LinkUriTest, EmptyPortIsAllowedAndOmitted) {
    const auto link = LinkUri::parse("https://x.org:/a");
    ASSERT_TRUE(link.has_value());
    EXPECT_FALSE(link->port().has_value());
    EXPECT_EQ(link->toString(), "https://x.org/a");
}

TEST(LinkUriTest, QueryParametersAreFormDecodedFirstPlaceLastValue) {
    const auto link = LinkUri::parse("quorvel://x?b=1&a=hello+world&b=2&flag&=skipped&&c=%E2%82%AC&d=%FF");
    ASSERT_TRUE(link.has_value());
    EXPECT_THAT(link->queryParameters(), ElementsAre(Pair("b", "2"), Pair("a", "hello world"), Pair("flag", ""),
                                                     Pair("c", "\xE2\x82\xAC"), Pair("d", "\xEF\xBF\xBD")));
    EXPECT_EQ(link->queryParameter("a"), "hello world");
    EXPECT_EQ(link->queryParameter("missing"), std::nullopt);
}

TEST(LinkUriTest, RemoveDotSegmentsFollowsTheStandardExamples) {
    EXPECT_EQ(removeDotSegments("/a/b/c/./../../g"), "/a/g");
    EXPECT_EQ(removeDotSegments("mid/content=5/../6"), "mid/6");
    EXPECT_EQ(removeDotSegments("/a/.."), "/");
    EXPECT_EQ(removeDotSegments("/a/."), "/a/");
    EXPECT_EQ(removeDotSegments("../x"), "x");
    EXPECT_EQ(removeDotSegments(""), "");
}

}  // namespace
}  // namespace quorvel::links
