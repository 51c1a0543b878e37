#include "core/router/viewer_navigation_memo.h"

#include "core/router/route_extra_readers.h"

namespace quorvel::router {

ViewerNavigationMemo& ViewerNavigationMemo::shared() {
    static ViewerNavigationMemo memo;
    return memo;
}

ViewerSource ViewerNavigationMemo::source(const RouteExtra& extra, const std::string& location,
                                          const std::function<ViewerSource()>& compute) {
    const std::optional<ParsedLocation> parsed = parseLocation(location);
    if (source_ && extra.isIdenticalTo(extra_) && parsed && location_ && *parsed == *location_) {
        return *source_;
    }
    extra_ = extra;
    location_ = parsed;
    batch_.reset();
    source_.reset();
    source_ = compute();
    return *source_;
}

const std::vector<ViewerSource>& ViewerNavigationMemo::batch(const std::function<std::vector<ViewerSource>()>& compute) {
    if (!batch_) {
        batch_ = compute();
    }
    return *batch_;
}

ViewerSource viewerRouteSource(const nlohmann::json& extraMap, const std::map<std::string, std::string>& queryParameters) {
    ViewerSourceInputs inputs;
    inputs.path = extraText(extraMap, "path");
    inputs.url = extraText(extraMap, "url");
    inputs.name = extraText(extraMap, "name");
    inputs.mimeType = extraText(extraMap, "mimeType");
    if (extraMap.is_object()) {
        if (const auto bytes = extraMap.find("bytes"); bytes != extraMap.end()) {
            inputs.bytes = routeExtraBytes(*bytes);
        }
    }
    const ViewerSource resolved = ViewerSourceResolver::resolve(inputs);

    ViewerSource::Changes changes;
    changes.documentId = extraText(extraMap, "documentId");
    if (!changes.documentId) {
        if (const auto query = queryParameters.find("documentId"); query != queryParameters.end()) {
            changes.documentId = query->second;
        }
    }
    changes.workspaceId = extraText(extraMap, "workspaceId");
    changes.workspaceRefId = extraText(extraMap, "workspaceRefId");
    changes.focus = ViewerFocus::fromExtra(extraMap);
    if (extraBool(extraMap, "edit") == true) {
        changes.startEditing = true;
    }
    if (extraBool(extraMap, "sign") == true) {
        changes.startSigning = true;
    }
    return resolved.copyWith(changes);
}

ViewerRouteInput viewerRouteInput(const RouteState& state, ViewerNavigationMemo& memo) {
    const nlohmann::json& map = extraMap(state.extra);
    ViewerRouteInput input;
    const ViewerSource source =
        memo.source(state.extra, state.location, [&] { return viewerRouteSource(map, state.queryParameters); });
    const std::vector<std::string> paths = stringListFromExtra(map.value("paths", nlohmann::json()));
    if (!paths.empty()) {
        const std::vector<std::string> names = stringListFromExtra(map.value("names", nlohmann::json()));
        input.batch = memo.batch([&] {
            std::vector<ViewerSource> batch;
            for (std::size_t i = 0; i < paths.size(); ++i) {
                ViewerSourceInputs inputs;
                inputs.path = paths[i];
                if (i < names.size()) {
                    inputs.name = names[i];
                }
                batch.push_back(ViewerSourceResolver::resolve(inputs));
            }
            return batch;
        });
        return input;
    }
    if (source.renderMode != ViewerRenderMode::unsupported) {
        input.source = source;
    }
    return input;
}

}  // namespace quorvel::router
