#include "core/policy/managed_feature.h"

#include <array>
#include <string>

#include "core/links/link_uri.h"

namespace quorvel::policy {
namespace {

constexpr std::array<std::string_view, 14> kAiRoutes{
    "/assistant",
    "/tools/stellaro",
    "/tools/agents",
    "/tools/recallis",
    "/tools/studio",
    "/tools/ai-assistant",
    "/tools/ai-generator",
    "/tools/ai-document-explainer",
    "/tools/ai-reply-generator",
    "/tools/form-filler",
    "/tools/translator",
    "/tools/smart-analysis",
    "/tools/ats-optimizer",
    "/tools/corpus-chat",
};

constexpr std::array<std::string_view, 8> kCloudRoutes{
    "/tools/signature-requests", "/tools/bulk-signature-send", "/tools/sequential-signing", "/tools/document-packs",
    "/tools/workflows",          "/linkery",                   "/tools/carrowel",           "/transfers",
};

template <std::size_t N>
bool isAtOrBelowAny(std::string_view path, const std::array<std::string_view, N>& routes) {
    for (const auto route : routes) {
        if (path == route || (path.starts_with(route) && path.size() > route.size() && path[route.size()] == '/')) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<ManagedFeature> managedFeatureForRoute(std::string_view route) {
    const std::optional<links::LinkUri> link = links::LinkUri::parse(route);
    const std::string path = link ? link->path() : std::string(route);
    if (isAtOrBelowAny(path, kAiRoutes)) {
        return ManagedFeature::ai;
    }
    if (isAtOrBelowAny(path, kCloudRoutes)) {
        return ManagedFeature::cloud;
    }
    return std::nullopt;
}

}  // namespace quorvel::policy
