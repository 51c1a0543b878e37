#pragma once

#include <array>
#include <string_view>

namespace quorvel {

// Both typefaces ship with the application; nothing is fetched at run time.
inline constexpr std::string_view kUiFontFamily = "Plus Jakarta Sans";
inline constexpr std::string_view kCodeFontFamily = "JetBrains Mono";
inline constexpr std::string_view kFontAssetFolder = "assets/fonts/";

inline constexpr std::array<std::string_view, 5> kUiFontFiles = {
    "PlusJakartaSans-Regular", "PlusJakartaSans-Medium", "PlusJakartaSans-SemiBold",
    "PlusJakartaSans-Bold", "PlusJakartaSans-ExtraBold"};
inline constexpr std::array<std::string_view, 2> kCodeFontFiles = {"JetBrainsMono-Regular",
                                                                   "JetBrainsMono-Bold"};

}  // namespace quorvel
