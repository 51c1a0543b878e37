#pragma once

#include <string_view>

namespace quorvel::cards {

// The line icons the feature views name by code point, as Material glyph names.
std::string_view cardIconName(char32_t lineIcon);

inline constexpr char32_t kLineIconTriangleAlert = 62656;
inline constexpr char32_t kLineIconStar = 62720;
inline constexpr char32_t kLineIconChevronRight = 61947;

}  // namespace quorvel::cards
