#include "core/navigation/destination_match.h"

#include <cstdio>

namespace quorvel::navigation {

std::string DestinationMatch::toString() const {
    char score_text[32];
    std::snprintf(score_text, sizeof score_text, "%.1f", score);
    std::string text = "DestinationMatch(" + (destination != nullptr ? destination->id : std::string()) + ", " +
                       score_text;
    if (!leftover.empty()) {
        text += ", +\"" + leftover + "\"";
    }
    return text + ")";
}

const NavigationIntent& intentBase(const ParsedNavigation& parsed) {
    return std::visit([](const auto& intent) -> const NavigationIntent& { return intent; }, parsed);
}

}  // namespace quorvel::navigation
