#include "core/links/deep_link_service.h"

#include <array>
#include <utility>

#include "shared/services/safe_firestore_path.h"
#include "text/uri_encoding.h"

namespace quorvel::links {
namespace {

constexpr std::string_view kTransferSource = "carrowel";

}  // namespace

std::optional<DeepLinkTarget> DeepLinkService::parse(const LinkUri& link) {
    const QueryParameterList parameters = link.queryParameters();
    if (findParameter(parameters, "source") != kTransferSource) {
        return std::nullopt;
    }
    std::optional<std::string> slug = findParameter(parameters, "slug");
    if (!slug || !SafeFirestorePath::isValidDocumentId(*slug)) {
        return std::nullopt;
    }
    return DeepLinkTarget{DeepLinkType::transferImport, std::move(*slug), link.path()};
}

std::optional<DeepLinkTarget> DeepLinkService::parse(std::string_view location) {
    const std::optional<LinkUri> link = LinkUri::parse(location);
    if (!link) {
        return std::nullopt;
    }
    return parse(*link);
}

std::string DeepLinkService::routeFor(const DeepLinkTarget& target) {
    std::string location(kTransferImportPrefix);
    location += text::encodeUriComponent(target.slug);
    if (const auto action = transferActionFromPath(target.path)) {
        location += "?target=";
        location += *action;
    }
    return location;
}

std::optional<std::string> DeepLinkService::transferActionFromPath(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kActions{{
        {"/vault", "vault"},
        {"/signature", "signature"},
        {"/pdf", "pdf"},
        {"/studio", "studio"},
    }};
    for (const auto& [marker, action] : kActions) {
        if (path.find(marker) != std::string_view::npos) {
            return std::string(action);
        }
    }
    return std::nullopt;
}

std::string DeepLinkService::buildShareLink(std::string_view shareId) const {
    return "https://" + hosts_.shareHost + "/share/" + text::encodePathSegment(shareId);
}

}  // namespace quorvel::links
