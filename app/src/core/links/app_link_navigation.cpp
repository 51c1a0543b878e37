#include "core/links/app_link_navigation.h"

#include <exception>
#include <utility>

#include "core/links/external_location.h"
#include "core/text/external_request.h"
#include "text/ascii_case.h"
#include "text/uri_encoding.h"

namespace quorvel::links {
namespace {

constexpr std::string_view kAppScheme = "quorvel";
constexpr std::string_view kAssistantLocation = "/assistant";

// A host used as a path keeps its spelling; only its non-ASCII bytes are escaped so that the
// location stays plain ASCII like every parsed path.
std::string hostAsPathSegment(std::string_view host) {
    std::string out;
    for (const char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            text::appendPercentEscape(out, byte);
        }
    }
    return out;
}

std::optional<std::string> locationFor(const std::string& path, const LinkUri& link) {
    // A location of "/" opens nothing new; one that begins with "//" would name another host.
    if (path == "/" || path.starts_with("//")) {
        return std::nullopt;
    }
    return externalLocation(path, link);
}

}  // namespace

AppLinkNavigation::AppLinkNavigation(IncomingLinks incomingLinks, AgentLinkInbox agentLinkInbox,
                                     ProductWebHosts hosts)
    : incomingLinks_(std::move(incomingLinks)), agentLinkInbox_(std::move(agentLinkInbox)), hosts_(std::move(hosts)) {}

void AppLinkNavigation::ensureListening(LinkRouter router) {
    router_ = std::move(router);
    if (subscription_.isAttached() || !incomingLinks_) {
        return;
    }
    try {
        subscription_ = incomingLinks_().listen([this](const LinkUri& link) { onUri(link); },
                                                [](std::exception_ptr) { /* stream errors are not links */ });
    } catch (...) {
        // Not available yet; the next build's call tries again.
    }
}

void AppLinkNavigation::onUri(const LinkUri& link) {
    // The runner redeems share handoffs; they are offered nowhere. The inbox would decline them
    // anyway (it takes only agent links), so asking it second changes nothing else.
    if (isDriveShareHandoffLink(link)) {
        return;
    }
    if (agentLinkInbox_ && agentLinkInbox_(link, link.text())) {
        return;
    }
    const std::optional<std::string> location = locationFromUri(link, hosts_);
    if (!location || !router_ || !router_->go) {
        return;
    }
    try {
        router_->go(*location, router::RouteExtra{});
    } catch (...) {
        // A link that cannot be shown leaves the app where it was.
    }
}

std::optional<std::string> AppLinkNavigation::locationFromUri(const LinkUri& link, const ProductWebHosts& hosts) {
    if (isDocumentAgentLink(link) || isDriveShareHandoffLink(link)) {
        return std::nullopt;
    }
    const std::string& scheme = link.scheme();
    if (scheme == "https" || scheme == "http") {
        if (!hosts.isAppHost(link.host())) {
            return std::nullopt;
        }
        return locationFor(link.path().empty() ? std::string("/") : link.path(), link);
    }
    if (scheme == kAppScheme) {
        std::string path;
        if (!link.path().empty()) {
            path = link.path().starts_with('/') ? link.path() : "/" + link.path();
        } else if (!link.host().empty()) {
            // A host of "." or ".." must not climb.
            path = removeDotSegments("/" + hostAsPathSegment(link.host()));
        } else {
            path = "/";
        }
        return locationFor(path, link);
    }
    return std::nullopt;
}

bool AppLinkNavigation::isDriveShareHandoffLink(const LinkUri& link) {
    return link.scheme() == kAppScheme && text::asciiLower(link.host()) == "drive-share";
}

bool AppLinkNavigation::isDocumentAgentLink(const LinkUri& link) {
    return link.scheme() == kAppScheme && text::asciiLower(link.host()) == "drive" && link.path() == "/agent";
}

std::string AppLinkNavigation::ovessaLinkLocation(const LinkUri& link) {
    const QueryParameterList parameters = link.queryParameters();
    const std::optional<std::string> q = findParameter(parameters, "q");
    const std::optional<std::string> draft = findParameter(parameters, "draft");
    return ovessaLinkLocation(q ? std::optional<std::string_view>(*q) : std::nullopt,
                              draft ? std::optional<std::string_view>(*draft) : std::nullopt);
}

std::string AppLinkNavigation::ovessaLinkLocation(std::optional<std::string_view> q,
                                                  std::optional<std::string_view> draft) {
    const std::optional<std::string> request = text::cleanExternalRequest(q ? q : draft);
    if (!request) {
        return std::string(kAssistantLocation);
    }
    return std::string(kAssistantLocation) + "?draft=" + text::encodeQueryComponent(*request);
}

}  // namespace quorvel::links
