#pragma once

#include "core/navigation/app_destination.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::navigation {

// Colours of every default tile, as 32-bit ARGB.
inline constexpr std::uint32_t kQuickToolTileColor = 0xFFEEF1FF;
inline constexpr std::uint32_t kQuickToolIconColor = 0xFF173CFF;

// One tile of the home dashboard's tool grid.
struct QuickTool {
    std::string id;        // key of the saved choice
    IconGlyph icon;
    std::string labelKey;  // message catalog key of the label
    std::string route;     // the location the tile opens
    std::uint32_t tileColor = kQuickToolTileColor;
    std::uint32_t iconColor = kQuickToolIconColor;
    bool isVisible = true;
    int order = 0;  // lower first; ties allowed
    bool isWebOnly = false;

    bool operator==(const QuickTool&) const = default;

    // {"id", "isVisible", "order", "isWebOnly"}.
    nlohmann::json toJson() const;
};

// The tiles offered before the person has arranged them, in their default order (56 tiles).
const std::vector<QuickTool>& defaultQuickTools();

// The first row of the destination table, navigable or not, whose path equals the route.
const AppDestination* quickToolDestination(std::string_view route);

// False when the route's destination has a flag that is off; true otherwise (also for unknown routes).
bool quickToolRouteFlagOn(std::string_view route);

// A saved "isVisible" that is not a boolean, an "order" that is not an integer, or saved entries
// that are not a list.
class QuickToolConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct QuickToolMerge {
    bool save = false;  // the caller should store the merged list back
    std::vector<QuickTool> tools;
};

// Merges the saved arrangement (a JSON list of objects with "id", "isVisible" and "order") into
// the default tools. Throws QuickToolConfigError for values of the wrong type.
QuickToolMerge mergeSavedQuickTools(const nlohmann::json& savedEntries, const std::vector<QuickTool>& defaultTools);

}  // namespace quorvel::navigation
