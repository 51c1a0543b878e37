#pragma once

// The feature areas an organisation can switch off, and which routes belong to them. The tools
// navigation asks before it opens a tool and shows the area's notice instead.

#include <optional>
#include <string_view>

namespace quorvel::policy {

enum class ManagedFeature {
    ai,
    cloud,
};

// The area of a route by its path (the route itself when it does not parse as a link): the AI
// area for the assistant and the AI tools, the cloud area for the sharing and transfer tools,
// each matching the path itself or anything below it ("/" after it); else none.
std::optional<ManagedFeature> managedFeatureForRoute(std::string_view route);

}  // namespace quorvel::policy
