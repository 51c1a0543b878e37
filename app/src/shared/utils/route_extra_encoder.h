#pragma once

#include <cstddef>

#include <nlohmann/json.hpp>

#include "shared/utils/route_value.h"

namespace quorvel {

// Makes a navigation's extra value fit for the router's restorable state, which holds only
// plain data: null, booleans, numbers and strings pass; maps and lists are copied within fixed
// limits; everything else becomes null instead of failing. A restored screen therefore gets
// the plain arguments or nothing.
class RouteExtraEncoder {
public:
    // Entries of a map, or items of a list, that are still copied; larger ones become null.
    static constexpr std::size_t kMaxContainerSize = 256;
    // Deepest container kept; the extra itself is depth 0, so six levels survive.
    static constexpr int kMaxDepth = 5;

    // The plain form of `value`; null when it has none.
    static nlohmann::ordered_json convert(const RouteValue& value);

private:
    static nlohmann::ordered_json encode(const RouteValue& value, int depth);
};

}  // namespace quorvel
