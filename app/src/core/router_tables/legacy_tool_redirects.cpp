#include "core/router_tables/legacy_tool_redirects.h"

#include "core/router/route_location.h"

#include <array>
#include <string_view>

namespace quorvel::router {
namespace {

enum class AliasKind { fixed, withId };

struct LegacyAlias {
    std::string_view oldPattern;
    std::string_view newLocation;  // a pattern with ":id" for AliasKind::withId
    AliasKind kind;
};

constexpr AliasKind fixed = AliasKind::fixed;
constexpr AliasKind withId = AliasKind::withId;

// Route order: "/studio/content-calendar" must come before "/studio", "/cv/new" before "/cv/:id".
constexpr std::array<LegacyAlias, kLegacyToolAliasCount> kAliases{{
    {"/scan", "/tools/scan", fixed},
    {"/scan-edit", "/tools/scan-edit", fixed},
    {"/book-scanner", "/tools/book-scanner", fixed},
    {"/document-camera", "/tools/document-camera", fixed},
    {"/3d-scanner", "/tools/3d-scanner", fixed},
    {"/measure-ar", "/tools/measure", fixed},
    {"/measure-photo", "/tools/measure/photo", fixed},
    {"/studio/content-calendar", "/tools/studio/content-calendar", fixed},
    {"/studio", "/tools/studio", fixed},
    {"/verify", "/tools/verify", fixed},
    {"/document-preview", "/tools/document-preview", fixed},
    {"/ai-generator", "/tools/ai-generator", fixed},
    {"/ai-document-explainer", "/tools/ai-document-explainer", fixed},
    {"/ai-reply-generator", "/tools/ai-reply-generator", fixed},
    {"/form-filler", "/tools/form-filler", fixed},
    {"/translator", "/tools/translator", fixed},
    {"/smart-analysis/:id", "/tools/smart-analysis/:id", withId},
    {"/pdf-tools", "/tools/pdf", fixed},
    {"/pdf-editor", "/tools/pdf-editor", fixed},
    {"/id-photo-maker", "/tools/id-photo-maker", fixed},
    {"/business-card-scanner", "/tools/business-card-scanner", fixed},
    {"/business-card-hub", "/tools/business-card", fixed},
    {"/business-card-editor", "/tools/business-card/editor", fixed},
    {"/pdf-form-filler", "/tools/pdf-form-filler", fixed},
    {"/conversion-tools", "/tools/conversion", fixed},
    {"/cv-builder", "/tools/cv-builder", fixed},
    {"/cv/new", "/tools/cv/new", fixed},
    {"/cv/:id", "/tools/cv/:id", withId},
    {"/linkedin-import", "/tools/linkedin-import", fixed},
    {"/cover-letter", "/tools/cover-letter", fixed},
    {"/cover-letter/:id", "/tools/cover-letter/:id", withId},
    {"/receipt-creator", "/tools/receipt-creator", fixed},
    {"/receipt/:id", "/tools/receipt/:id", withId},
    {"/contract-creator", "/tools/contract-creator", fixed},
    {"/contract/:id", "/tools/contract/:id", withId},
    {"/nda-creator", "/tools/nda-creator", fixed},
    {"/freelance-creator", "/tools/freelance-creator", fixed},
    {"/rental-creator", "/tools/rental-creator", fixed},
    {"/ats-optimizer", "/tools/ats-optimizer", fixed},
    {"/vocawisp", "/tools/vocawisp", fixed},
    {"/vault", "/tools/vault", fixed},
    {"/zk-setup", "/tools/vault/setup", fixed},
    {"/zk-recovery", "/tools/vault/recovery", fixed},
    {"/signatures", "/tools/signatures", fixed},
    {"/signature-requests", "/tools/signature-requests", fixed},
    {"/bulk-signature-send", "/tools/bulk-signature-send", fixed},
    {"/signature-templates", "/tools/signature-templates", fixed},
    {"/sequential-signing", "/tools/sequential-signing", fixed},
    {"/sign-document", "/tools/sign-document", fixed},
    {"/edit-document", "/tools/edit-document", fixed},
    {"/organization", "/tools/organization", fixed},
    {"/bulk-export", "/tools/bulk-export", fixed},
    {"/bridge", "/tools/bridge", fixed},
    {"/print-preview", "/tools/bridge/print-preview", fixed},
    {"/drop-scan", "/tools/bridge/drop-scan", fixed},
    {"/fax-send", "/tools/bridge/fax-send", fixed},
    {"/code-scan", "/tools/code-scan", fixed},
    {"/batch-scan", "/tools/batch-scan", fixed},
    {"/qr-generator", "/tools/qr-generator", fixed},
    {"/presentations", "/tools/presentations", fixed},
    {"/presentation-editor", "/tools/presentation-editor", fixed},
    {"/template-gallery", "/tools/template-gallery", fixed},
    {"/pdf-annotate", "/tools/pdf-annotate", fixed},
    {"/translate-pdf", "/tools/translate-pdf", fixed},
    {"/stellaro", "/tools/stellaro", fixed},
    {"/doc-wallet", "/tools/doc-wallet", fixed},
    {"/document-packs", "/tools/document-packs", fixed},
    {"/recallis", "/tools/recallis", fixed},
    {"/agents", "/tools/agents", fixed},
    {"/reminders", "/tools/reminders", fixed},
    {"/workflows", "/tools/workflows", fixed},
    {"/workflows/builder", "/tools/workflows/builder", fixed},
    {"/workflows/drafts", "/tools/workflows/drafts", fixed},
    {"/workflows/business-context", "/tools/workflows/business-context", fixed},
    {"/workflows/marketplace", "/tools/workflows/marketplace", fixed},
    {"/workflows/metrics/:id", "/tools/workflows/metrics/:id", withId},
    {"/corpus-chat", "/tools/corpus-chat", fixed},
    {"/pebblink", "/tools/pebblink", fixed},
    {"/pebblink-radar", "/tools/pebblink/radar", fixed},
    {"/pebblink-receive", "/tools/pebblink/receive", fixed},
    {"/pebblink-qr", "/tools/pebblink/qr", fixed},
    {"/pebblink-connection-mode", "/tools/pebblink/connection-mode", fixed},
    {"/reelwick", "/tools/reelwick", fixed},
    {"/reelwick-photo", "/tools/reelwick/photo", fixed},
    {"/reelwick-video", "/tools/reelwick/video", fixed},
    {"/reelwick-collage", "/tools/reelwick/collage", fixed},
    {"/ocr", "/tools/scan", fixed},
    {"/templates", "/tools/template-gallery", fixed},
    {"/watermark", "/tools/studio/watermark", fixed},
    {"/compress", "/tools/pdf", fixed},
}};

// The old location's query, unchanged: no re-encoding, no merging.
std::string appendQuery(std::string location, const RouteState& state) {
    if (!state.query.empty()) {
        location += '?';
        location += state.query;
    }
    return location;
}

// Where an alias with an id leads: the new pattern with its first ":id" replaced by the id; the
// tools tab when the id is missing. The id is encoded again so that it stays one path segment: a
// decoded "?" or "/" must not turn into a query or a further segment of the new location.
std::string toolPathWithId(std::string_view newPattern, const RouteState& state) {
    const auto id = state.pathParameters.find("id");
    if (id == state.pathParameters.end() || id->second.empty()) {
        return "/tools";
    }
    std::string location(newPattern);
    if (const auto at = location.find(":id"); at != std::string::npos) {
        location.replace(at, 3, encodeUriComponent(id->second));
    }
    return location;
}

RouteDef legacyToolRedirect(std::string_view oldPattern, std::string_view newLocation) {
    RouteDef route;
    route.path = std::string(oldPattern);
    route.redirect = [target = std::string(newLocation)](const RouteState& state) -> std::optional<std::string> {
        return appendQuery(target, state);
    };
    return route;
}

RouteDef legacyToolParamRedirect(std::string_view oldPattern, std::function<std::string(const RouteState&)> target) {
    RouteDef route;
    route.path = std::string(oldPattern);
    route.redirect = [target = std::move(target)](const RouteState& state) -> std::optional<std::string> {
        return appendQuery(target(state), state);
    };
    return route;
}

}  // namespace

std::vector<RouteDef> legacyToolRedirectRoutes() {
    std::vector<RouteDef> routes;
    routes.reserve(kAliases.size());
    for (const LegacyAlias& alias : kAliases) {
        if (alias.kind == AliasKind::fixed) {
            routes.push_back(legacyToolRedirect(alias.oldPattern, alias.newLocation));
        } else {
            routes.push_back(legacyToolParamRedirect(
                alias.oldPattern,
                [pattern = alias.newLocation](const RouteState& state) { return toolPathWithId(pattern, state); }));
        }
    }
    return routes;
}

const std::set<std::string>& legacyToolAliasPatterns() {
    // Process-wide and immutable once built; a function-local static is thread-safe to create.
    static const std::set<std::string> patterns = [] {
        std::set<std::string> all;
        for (const LegacyAlias& alias : kAliases) {
            all.emplace(alias.oldPattern);
        }
        return all;
    }();
    return patterns;
}

}  // namespace quorvel::router
