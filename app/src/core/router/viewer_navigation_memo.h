#pragma once

// What the universal viewer route ("/viewer") shows, and the memo that keeps the route from
// resolving its source again when it is rebuilt for the same navigation.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/router/route_location.h"
#include "core/router/route_types.h"
#include "core/router/viewer_source.h"

namespace quorvel::router {

class ViewerNavigationMemo {
public:
    // The process-wide memo of the viewer route, created on first use and kept for the process.
    static ViewerNavigationMemo& shared();

    // The remembered source when the extra is identical to the remembered one and the location
    // equals the remembered one (path, query and fragment); otherwise remembers both, drops the
    // remembered batch, and remembers and returns compute().
    ViewerSource source(const RouteExtra& extra, const std::string& location,
                        const std::function<ViewerSource()>& compute);

    // The remembered batch, computed and remembered first when there is none.
    const std::vector<ViewerSource>& batch(const std::function<std::vector<ViewerSource>()>& compute);

private:
    RouteExtra extra_;
    std::optional<ParsedLocation> location_;
    std::optional<ViewerSource> source_;
    std::optional<std::vector<ViewerSource>> batch_;
};

// The viewer source of a "/viewer" navigation: resolved from the extra's "path", "url", "name",
// "mimeType" and "bytes", with the document id (the extra's "documentId", else the query's), the
// workspace ids, the focus and the edit/sign flags (only the boolean true sets them).
ViewerSource viewerRouteSource(const nlohmann::json& extraMap, const std::map<std::string, std::string>& queryParameters);

// What the reader shell of "/viewer" is built with: a batch when the extra's "paths" is not
// empty, else the single source (none when it is unsupported).
struct ViewerRouteInput {
    std::optional<ViewerSource> source;
    std::optional<std::vector<ViewerSource>> batch;
};
ViewerRouteInput viewerRouteInput(const RouteState& state, ViewerNavigationMemo& memo);

}  // namespace quorvel::router
