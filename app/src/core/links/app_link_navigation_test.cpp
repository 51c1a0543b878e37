#include "core/links/app_link_navigation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"

namespace quorvel::links {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

LinkUri link(const std::string& text) {
    auto parsed = LinkUri::parse(text);
    if (!parsed) {
        throw std::invalid_argument("test link does not parse: " + text);
    }
    return *parsed;
}

struct LocationRow {
    const char* name;
    std::string link;
    std::optional<std::string> location;
};

TEST(AppLinkNavigationTest, LocationOfEveryLinkForm) {
    const LocationRow rows[] = {
        // The app's own scheme: the path wins over the host.
        {"host only", "quorvel://settings", "/settings"},
        {"empty host with path", "quorvel:///tools/pdf", "/tools/pdf"},
        {"host and path: the path wins", "quorvel://tools/pdf", "/pdf"},
        {"path without a slash", "quorvel:settings", "/settings"},
        {"host keeps its spelling", "quorvel://Settings", "/Settings"},
        {"scheme in capitals", "QUORVEL://settings", "/settings"},
        {"nothing named", "quorvel://", std::nullopt},
        {"only the root", "quorvel:///", std::nullopt},
        {"query carried over", "quorvel://documents?sort=name&view=grid", "/documents?sort=name&view=grid"},
        {"q becomes draft", "quorvel://ovessa?q=hello%20there", "/ovessa?draft=hello+there"},
        {"q replaces draft in its place", "quorvel://x?draft=old&a=1&q=new", "/x?draft=new&a=1"},
        {"empty query", "quorvel://x?", "/x"},
        {"fragment dropped", "quorvel://x#frag", "/x"},
        {"query re-encoded", "quorvel://x?a=b%20c&d=%2F", "/x?a=b+c&d=%2F"},
        {"double slash path names a host", "quorvel:////evil.org/x", std::nullopt},
        {"dot-dot host climbs nowhere", "quorvel://..", std::nullopt},
        // Product web hosts.
        {"web path", "https://quorvel.app/tools/pdf", "/tools/pdf"},
        {"www host", "https://www.quorvel.app/share/abc", "/share/abc"},
        {"app host, http, capitals", "HTTP://APP.Quorvel.App/documents", "/documents"},
        {"web link with q", "https://quorvel.app/tools/pdf?q=hello", "/tools/pdf?draft=hello"},
        {"web link with empty path", "https://quorvel.app", std::nullopt},
        {"web link with only the root", "https://quorvel.app/?q=x", std::nullopt},
        {"web double slash path", "https://quorvel.app//evil.org", std::nullopt},
        {"other host", "https://example.org/tools/pdf", std::nullopt},
        {"look-alike host", "https://quorvel.app.evil.org/tools/pdf", std::nullopt},
        {"transfer link keeps its query", "https://quorvel.app/t?source=carrowel&slug=abc",
         "/t?source=carrowel&slug=abc"},
        // Links that others take, and foreign schemes.
        {"document agent link", "quorvel://drive/agent?text=x", std::nullopt},
        {"drive share handoff", "quorvel://drive-share?h=abc", std::nullopt},
        {"drive share in capitals", "Quorvel://DRIVE-SHARE?h=abc", std::nullopt},
        {"drive but not the agent path", "quorvel://drive/Agent", "/Agent"},
        {"drive home", "quorvel://drive", "/drive"},
        {"file scheme", "file:///etc/passwd", std::nullopt},
        {"mailto", "mailto:a@b.c", std::nullopt},
        {"relative location", "/tools/pdf", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AppLinkNavigation::locationFromUri(link(row.link)), row.location);
    }
}

TEST(AppLinkNavigationTest, ProductHostsAreSettings) {
    ProductWebHosts hosts;
    hosts.appHosts = {"example.org", "www.example.org", "app.example.org"};
    EXPECT_EQ(AppLinkNavigation::locationFromUri(link("https://app.example.org/x"), hosts), "/x");
    EXPECT_EQ(AppLinkNavigation::locationFromUri(link("https://quorvel.app/x"), hosts), std::nullopt);
}

TEST(AppLinkNavigationTest, AgentAndHandoffLinksAreRecognisedLowerCased) {
    EXPECT_TRUE(AppLinkNavigation::isDocumentAgentLink(link("QUORVEL://DRIVE/agent")));
    EXPECT_FALSE(AppLinkNavigation::isDocumentAgentLink(link("quorvel://drive/Agent")));
    EXPECT_FALSE(AppLinkNavigation::isDocumentAgentLink(link("quorvel://drive/agent/x")));
    EXPECT_FALSE(AppLinkNavigation::isDocumentAgentLink(link("https://drive/agent")));
    EXPECT_TRUE(AppLinkNavigation::isDriveShareHandoffLink(link("quorvel://Drive-Share/anything?h=1")));
    EXPECT_FALSE(AppLinkNavigation::isDriveShareHandoffLink(link("quorvel:///drive-share")));
}

struct OvessaRow {
    const char* name;
    std::string link;
    std::string location;
};

TEST(AppLinkNavigationTest, OvessaLinkLeadsToTheAssistant) {
    const OvessaRow rows[] = {
        {"no request", "/ovessa", "/assistant"},
        {"q", "/ovessa?q=summarise%20this", "/assistant?draft=summarise+this"},
        {"draft when q is absent", "/ovessa?draft=hello", "/assistant?draft=hello"},
        {"q wins over draft", "/ovessa?draft=b&q=a", "/assistant?draft=a"},
        {"blank q does not fall back to draft", "/ovessa?q=%20%20&draft=b", "/assistant"},
        {"blank draft", "/ovessa?draft=+++", "/assistant"},
        {"request is cleaned", "/ovessa?q=%20a%09%0Ab%E2%80%AE%20", "/assistant?draft=a+b"},
        {"request is query-encoded", "/ovessa?q=a%26b%3Dc", "/assistant?draft=a%26b%3Dc"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AppLinkNavigation::ovessaLinkLocation(link(row.link)), row.location);
    }
}

// The links arriving, the inbox and the router, all recorded.
class AppLinkNavigationListeningTest : public ::testing::Test {
protected:
    LinkRouter recordingRouter(std::vector<std::string>& into) {
        LinkRouter router;
        router.go = [&into](const std::string& location, const router::RouteExtra&) { into.push_back(location); };
        return router;
    }

    void arrive(const std::string& text) {
        controller_.add(link(text));
        scheduler_.runUntilIdle();
    }

    ManualScheduler scheduler_;
    StreamController<LinkUri> controller_{scheduler_};
    int subscribeCalls_ = 0;
    bool subscribeFails_ = false;
    std::vector<std::string> offered_;
    std::vector<std::string> navigated_;
    AppLinkNavigation navigation_{
        [this] {
            ++subscribeCalls_;
            if (subscribeFails_) {
                throw std::runtime_error("plugin not ready");
            }
            return controller_.stream();
        },
        [this](const LinkUri& offered, const std::string& text) {
            offered_.push_back(text);
            return AppLinkNavigation::isDocumentAgentLink(offered);
        }};
};

TEST_F(AppLinkNavigationListeningTest, NavigatesEachLinkThroughTheRouter) {
    navigation_.ensureListening(recordingRouter(navigated_));
    arrive("quorvel://settings");
    arrive("https://quorvel.app/tools/pdf?q=hello");
    EXPECT_THAT(navigated_, ElementsAre("/settings", "/tools/pdf?draft=hello"));
}

TEST_F(AppLinkNavigationListeningTest, AgentLinksGoToTheInboxOnly) {
    navigation_.ensureListening(recordingRouter(navigated_));
    arrive("QUORVEL://DRIVE/agent?text=Find%20invoices");
    EXPECT_THAT(offered_, ElementsAre("QUORVEL://DRIVE/agent?text=Find%20invoices"));
    EXPECT_THAT(navigated_, IsEmpty());
}

TEST_F(AppLinkNavigationListeningTest, ShareHandoffsAndRootLinksNavigateNowhere) {
    navigation_.ensureListening(recordingRouter(navigated_));
    arrive("quorvel://drive-share?h=abc");
    arrive("quorvel://");
    arrive("https://quorvel.app");
    arrive("https://example.org/x");
    arrive("file:///x");
    EXPECT_THAT(navigated_, IsEmpty());
    // Every link but the share handoff is offered to the inbox first.
    EXPECT_THAT(offered_, ElementsAre("quorvel://", "https://quorvel.app", "https://example.org/x", "file:///x"));
}

TEST_F(AppLinkNavigationListeningTest, SubscribesOnceAndNavigatesWithTheLatestRouter) {
    std::vector<std::string> first;
    navigation_.ensureListening(recordingRouter(first));
    navigation_.ensureListening(recordingRouter(navigated_));
    EXPECT_EQ(subscribeCalls_, 1);
    arrive("quorvel://settings");
    EXPECT_THAT(first, IsEmpty());
    EXPECT_THAT(navigated_, ElementsAre("/settings"));
}

TEST_F(AppLinkNavigationListeningTest, FailedSubscriptionIsRetriedOnTheNextCall) {
    subscribeFails_ = true;
    navigation_.ensureListening(recordingRouter(navigated_));
    EXPECT_FALSE(navigation_.isListening());
    subscribeFails_ = false;
    navigation_.ensureListening(recordingRouter(navigated_));
    EXPECT_TRUE(navigation_.isListening());
    EXPECT_EQ(subscribeCalls_, 2);
    arrive("quorvel://settings");
    EXPECT_THAT(navigated_, ElementsAre("/settings"));
}

TEST_F(AppLinkNavigationListeningTest, LinksBeforeListeningAreNotSeen) {
    arrive("quorvel://settings");
    navigation_.ensureListening(recordingRouter(navigated_));
    EXPECT_THAT(navigated_, IsEmpty());
    EXPECT_THAT(offered_, IsEmpty());
}

TEST_F(AppLinkNavigationListeningTest, NavigationFailuresAndStreamErrorsAreIgnored) {
    LinkRouter failing;
    failing.go = [this](const std::string& location, const router::RouteExtra&) {
        navigated_.push_back(location);
        throw std::runtime_error("no route");
    };
    navigation_.ensureListening(failing);
    controller_.addError(std::make_exception_ptr(std::runtime_error("stream broke")));
    scheduler_.runUntilIdle();
    arrive("quorvel://a");
    arrive("quorvel://b");
    EXPECT_THAT(navigated_, ElementsAre("/a", "/b"));
}

TEST_F(AppLinkNavigationListeningTest, RouterWithoutNavigationIsNoRouter) {
    navigation_.ensureListening(LinkRouter{});
    arrive("quorvel://settings");
    EXPECT_THAT(offered_, ElementsAre("quorvel://settings"));
}

}  // namespace
}  // namespace quorvel::links
