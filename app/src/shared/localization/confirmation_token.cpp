#include "shared/localization/confirmation_token.h"

#include <string>

#include "shared/localization/upper_case.h"

namespace quorvel {

bool matchesConfirmationToken(std::string_view typed, std::string_view word) {
    const std::string entered = upperCase(trimUnicodeWhiteSpace(typed));
    if (entered.empty()) {
        return false;
    }
    return entered == kEnglishConfirmationWord || entered == upperCase(trimUnicodeWhiteSpace(word));
}

}  // namespace quorvel
