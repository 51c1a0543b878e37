#pragma once

#include <string_view>

namespace quorvel::feedback {

// The icon glyphs of the snack bars and dialogs, named by their Lucide code points, and the
// Material icon drawn for each.
inline constexpr char32_t kLucideAlert = 61707;
inline constexpr char32_t kLucideCheck = 61936;
inline constexpr char32_t kLucideInfo = 62318;
inline constexpr char32_t kLucideClose = 0xF2D7;
inline constexpr char32_t kLucideStar = 0xF1B5;
inline constexpr char32_t kLucideStarFilled = 0xF1B6;  // the star drawn filled
inline constexpr char32_t kLucideBan = 0xF068;
inline constexpr char32_t kLucideHeart = 0xF123;

// Material icon name for a Lucide glyph of this area; empty for one it does not use.
std::string_view materialNameFor(char32_t lucide);

}  // namespace quorvel::feedback
