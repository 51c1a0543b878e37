#pragma once

#include <string_view>

namespace quorvel::assistant {

inline constexpr char32_t kLineIconBrain = 61895;
inline constexpr char32_t kLineIconCircleAlert = 0xF10B;
inline constexpr char32_t kLineIconFileText = 0xF2D3;

// The assistant views' line icons as Material glyph names; unknown code points get a help mark.
std::string_view assistantIconName(char32_t lineIcon);

inline constexpr std::string_view kGuideButtonIcon = "help_outline";
inline constexpr std::string_view kBrandIcon = "smart_toy";

}  // namespace quorvel::assistant
