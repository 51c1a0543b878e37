#pragma once

#include <string_view>

namespace quorvel {

// The English confirmation word, accepted in every language.
inline constexpr std::string_view kEnglishConfirmationWord = "APPROVE";

// Whether the typed text confirms: trimmed and upper-cased it is not empty and equals
// "APPROVE" or `word` (the translation of "APPROVE" in the UI language), trimmed and
// upper-cased.
bool matchesConfirmationToken(std::string_view typed, std::string_view word);

}  // namespace quorvel
