#pragma once

// The former top-level paths of the tools, kept working for old launchers, bookmarks and links:
// each maps to the tool's path under "/tools/".

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace quorvel::links {

inline constexpr std::size_t kLegacyToolPathCount = 85;

// Former path → tool path, looked up by exact text.
extern const std::array<std::pair<std::string_view, std::string_view>, kLegacyToolPathCount> kLegacyToolPaths;

// A route below "/tools/" as it is; any other route replaced by its tool path when the table
// has it, else as it is.
std::string normalizeToolRoute(std::string_view route);

}  // namespace quorvel::links
