#include "core/links/deep_link_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/services/safe_firestore_path.h"

namespace quorvel::links {
namespace {

struct TransferRow {
    const char* name;
    std::string link;
    std::optional<std::string> route;  // none: not a transfer import link
};

TEST(DeepLinkServiceTest, TransferImportLinksAndTheirRoutes) {
    const std::string longSlug(SafeFirestorePath::kMaxDocumentIdBytes + 1, 'a');
    const std::string longestSlug(SafeFirestorePath::kMaxDocumentIdBytes, 'a');
    const TransferRow rows[] = {
        {"web link without a target", "https://quorvel.app/t?source=carrowel&slug=abc", "/transfers/import/abc"},
        {"vault", "https://quorvel.app/t/vault?source=carrowel&slug=abc", "/transfers/import/abc?target=vault"},
        {"signature", "quorvel://x/signature?source=carrowel&slug=abc", "/transfers/import/abc?target=signature"},
        {"pdf", "/x/pdf-tools?source=carrowel&slug=abc", "/transfers/import/abc?target=pdf"},
        {"studio", "/studio?source=carrowel&slug=abc", "/transfers/import/abc?target=studio"},
        {"vault wins over pdf", "/pdf/vault?source=carrowel&slug=abc", "/transfers/import/abc?target=vault"},
        {"signature wins over pdf", "/pdf/signature?slug=abc&source=carrowel",
         "/transfers/import/abc?target=signature"},
        {"slug is decoded then component-encoded", "/?source=carrowel&slug=a+b%26c%3F",
         "/transfers/import/a%20b%26c%3F"},
        {"any host or scheme", "https://elsewhere.org/vault?source=carrowel&slug=abc",
         "/transfers/import/abc?target=vault"},
        {"longest slug", "/?source=carrowel&slug=" + longestSlug, "/transfers/import/" + longestSlug},
        {"empty slug", "/?source=carrowel&slug=", std::nullopt},
        {"missing slug", "/?source=carrowel", std::nullopt},
        {"slug with a slash", "/?source=carrowel&slug=a%2Fb", std::nullopt},
        {"slug dot", "/?source=carrowel&slug=.", std::nullopt},
        {"slug dot dot", "/?source=carrowel&slug=..", std::nullopt},
        {"reserved slug", "/?source=carrowel&slug=__x__", std::nullopt},
        {"slug too long", "/?source=carrowel&slug=" + longSlug, std::nullopt},
        {"other source", "/?source=mail&slug=abc", std::nullopt},
        {"source in capitals", "/?source=Carrowel&slug=abc", std::nullopt},
        {"no query", "/transfers/import/abc", std::nullopt},
        {"unparsable location", "1x:/?source=carrowel&slug=abc", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<DeepLinkTarget> target = DeepLinkService::parse(row.link);
        ASSERT_EQ(target.has_value(), row.route.has_value());
        if (target) {
            EXPECT_EQ(target->type, DeepLinkType::transferImport);
            EXPECT_EQ(DeepLinkService::routeFor(*target), *row.route);
        }
    }
}

TEST(DeepLinkServiceTest, TargetKeepsTheDecodedSlugAndThePath) {
    const auto target = DeepLinkService::parse("quorvel://app/in/vault?slug=x%20y&source=carrowel");
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(*target, (DeepLinkTarget{DeepLinkType::transferImport, "x y", "/in/vault"}));
}

TEST(DeepLinkServiceTest, ShareLinksPointAtTheShareHost) {
    const DeepLinkService service;
    EXPECT_EQ(service.buildShareLink("abc123"), "https://www.quorvel.app/share/abc123");
    EXPECT_EQ(service.buildShareLink("a b/c?d"), "https://www.quorvel.app/share/a%20b%2Fc%3Fd");

    ProductWebHosts hosts;
    hosts.shareHost = "share.example.org";
    EXPECT_EQ(DeepLinkService(hosts).buildShareLink("id"), "https://share.example.org/share/id");
}

}  // namespace
}  // namespace quorvel::links
