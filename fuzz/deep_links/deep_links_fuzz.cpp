// Arbitrary bytes as an incoming link text: parsing, the location it opens, transfer import
// recognition, the assistant draft, the external link decision and the tool route lookups. None may crash, and:
// - a parsed link's normalised text parses again to the same normalised text;
// - a location is plain ASCII, starts with one "/" and parses as a scheme-less location;
// - a transfer import route lies below "/transfers/import/";
// - a link allowed to leave the app has one of the allowed schemes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/links/app_link_navigation.h"
#include "core/links/deep_link_service.h"
#include "core/links/external_link_policy.h"
#include "core/links/guest_route_policy.h"
#include "core/links/link_uri.h"
#include "core/policy/managed_feature.h"
#include "core/links/tool_routes.h"

namespace {

using quorvel::links::LinkUri;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool isPlainAscii(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            return false;
        }
    }
    return true;
}

void checkLocation(const std::string& location) {
    check(isPlainAscii(location));
    check(location.starts_with('/') && !location.starts_with("//"));
    const auto again = LinkUri::parse(location);
    check(again.has_value() && again->scheme().empty() && !again->hasAuthority());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace quorvel::links;

    if (const auto link = LinkUri::parse(text)) {
        const std::string normalized = link->toString();
        const auto again = LinkUri::parse(normalized);
        check(again.has_value() && again->toString() == normalized);

        if (const auto location = AppLinkNavigation::locationFromUri(*link)) {
            checkLocation(*location);
            (void)isGuestBlockedLocation(*location);
            (void)quorvel::policy::managedFeatureForRoute(*location);
        }
        if (const auto target = DeepLinkService::parse(*link)) {
            const std::string route = DeepLinkService::routeFor(*target);
            check(route.starts_with(kTransferImportPrefix) && isTransferImportPath(route));
            checkLocation(route);
        }
        checkLocation(AppLinkNavigation::ovessaLinkLocation(*link));
    }

    if (const auto external = ExternalLinkPolicy::launchable(text)) {
        const std::string& scheme = external->scheme();
        check(scheme == "http" || scheme == "https" || scheme == "mailto");
        check(LinkUri::parse(external->toString()).has_value());
    }

    (void)normalizeToolRoute(text);
    return 0;
}
