#include "shared/cards_qt/card_icons.h"

#include <array>
#include <utility>

namespace quorvel::cards {

std::string_view cardIconName(char32_t lineIcon) {
    static constexpr std::array<std::pair<char32_t, std::string_view>, 3> kTable{{
        {kLineIconTriangleAlert, "warning_amber"},
        {kLineIconStar, "star"},
        {kLineIconChevronRight, "chevron_right"},
    }};
    for (const auto& [codePoint, name] : kTable) {
        if (codePoint == lineIcon) {
            return name;
        }
    }
    return "help_outline";
}

}  // namespace quorvel::cards
