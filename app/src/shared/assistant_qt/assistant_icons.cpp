#include "shared/assistant_qt/assistant_icons.h"

#include <array>
#include <utility>

namespace quorvel::assistant {

std::string_view assistantIconName(char32_t lineIcon) {
    static constexpr std::array<std::pair<char32_t, std::string_view>, 3> kTable{{
        {kLineIconBrain, "psychology"},
        {kLineIconCircleAlert, "error_outline"},
        {kLineIconFileText, "description"},
    }};
    for (const auto& [codePoint, name] : kTable) {
        if (codePoint == lineIcon) {
            return name;
        }
    }
    return "help_outline";
}

}  // namespace quorvel::assistant
