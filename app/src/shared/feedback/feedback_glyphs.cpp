#include "shared/feedback/feedback_glyphs.h"

#include <array>
#include <utility>

namespace quorvel::feedback {

namespace {

// Lucide glyph -> closest Material icon by name.
constexpr std::array<std::pair<char32_t, std::string_view>, 8> kGlyphTable{{
    {kLucideAlert, "error_outline"},  // circle-alert
    {kLucideCheck, "check"},          // check
    {kLucideInfo, "info"},            // info
    {kLucideClose, "close"},          // x
    {kLucideStar, "star_border"},     // star (outline)
    {kLucideStarFilled, "star"},      // star (filled)
    {kLucideBan, "block"},            // ban
    {kLucideHeart, "favorite"},       // heart
}};

}  // namespace

std::string_view materialNameFor(char32_t lucide) {
    for (const auto& [from, to] : kGlyphTable) {
        if (from == lucide) {
            return to;
        }
    }
    return {};
}

}  // namespace quorvel::feedback
