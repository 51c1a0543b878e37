#pragma once

// Incoming links (the quorvel:// scheme and links to the product's web site) turned into router
// locations and navigated to. Two kinds are left to others: document agent links go to the
// drive agent link inbox, drive share handoff links are redeemed by the runner.
//
// The application keeps one instance for the whole process (the module assembly owns it). A
// link is handled when it arrives and then forgotten; nothing is queued here.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/stream.h"
#include "core/async/subscription.h"
#include "core/links/link_router.h"
#include "core/links/link_uri.h"
#include "core/links/product_web_hosts.h"

namespace quorvel::links {

class AppLinkNavigation {
public:
    // The platform's stream of incoming links. May throw when it cannot be had yet; the next
    // ensureListening() then tries again.
    using IncomingLinks = std::function<Stream<LinkUri>()>;
    // The drive agent link inbox: true when it took the link (a document agent link).
    using AgentLinkInbox = std::function<bool(const LinkUri& link, const std::string& text)>;

    AppLinkNavigation(IncomingLinks incomingLinks, AgentLinkInbox agentLinkInbox, ProductWebHosts hosts = {});
    AppLinkNavigation(const AppLinkNavigation&) = delete;
    AppLinkNavigation& operator=(const AppLinkNavigation&) = delete;

    // Keeps `router` (replacing the one kept before) and, until that has once succeeded,
    // subscribes to the incoming links. The root application calls it on every build.
    void ensureListening(LinkRouter router);
    bool isListening() const { return subscription_.isAttached(); }

    // The router location a link opens, or none: for a product web host or the quorvel scheme,
    // the link's path (for quorvel, else "/" and its host) with the query carried over as
    // externalLocation() does. None for agent and share handoff links, other schemes and
    // hosts, the bare root, and a location that would begin with "//" (it would name a host).
    static std::optional<std::string> locationFromUri(const LinkUri& link, const ProductWebHosts& hosts = {});

    // quorvel://drive-share… (scheme and host compared lower-cased).
    static bool isDriveShareHandoffLink(const LinkUri& link);
    // quorvel://drive/agent… (scheme and host lower-cased; the path exactly "/agent").
    static bool isDocumentAgentLink(const LinkUri& link);

    // Where the "/ovessa" route leads: "/assistant", with "draft" holding the cleaned request
    // (the query parameter "q", else "draft") when there is one.
    static std::string ovessaLinkLocation(const LinkUri& link);
    static std::string ovessaLinkLocation(std::optional<std::string_view> q, std::optional<std::string_view> draft);

private:
    void onUri(const LinkUri& link);

    IncomingLinks incomingLinks_;
    AgentLinkInbox agentLinkInbox_;
    ProductWebHosts hosts_;
    std::optional<LinkRouter> router_;
    Subscription subscription_;
};

}  // namespace quorvel::links
