#include "core/links/guest_route_policy.h"

#include <utility>

#include "core/links/deep_link_service.h"

namespace quorvel::links {

bool matchesLocationPattern(std::string_view location, std::string_view pattern) {
    const std::size_t parameter = pattern.find("/:");
    if (parameter != std::string_view::npos) {
        pattern = pattern.substr(0, parameter + 1);
    }
    return location.starts_with(pattern);
}

bool isTransferImportPath(std::string_view location) {
    return location.size() > kTransferImportPrefix.size() && location.starts_with(kTransferImportPrefix);
}

bool isGuestBlockedLocation(std::string_view location) {
    if (isTransferImportPath(location)) {
        return false;
    }
    for (const auto pattern : kGuestBlockedLocationPatterns) {
        if (matchesLocationPattern(location, pattern)) {
            return true;
        }
    }
    return false;
}

std::optional<GuestCapability> guestCapabilityFor(std::string_view location) {
    static constexpr std::array<std::pair<std::string_view, GuestCapability>, 10> kCapabilities{{
        {"/tools/ai-generator", GuestCapability::aiFeatures},
        {"/tools/corpus-chat", GuestCapability::aiFeatures},
        {"/tools/stellaro", GuestCapability::aiFeatures},
        {"/tools/vault", GuestCapability::vault},
        {"/tools/organization", GuestCapability::organizations},
        {"/tools/drive", GuestCapability::cloudStorage},
        {"/drive", GuestCapability::cloudStorage},
        {"/tools/schedule", GuestCapability::scheduling},
        {"/transfers", GuestCapability::carrowel},
        {"/cellarine/:id", GuestCapability::aiFeatures},
    }};
    for (const auto& [pattern, capability] : kCapabilities) {
        if (matchesLocationPattern(location, pattern)) {
            return capability;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel::links
