#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// `text` in upper case by the rules of the language: under "tr" and "az" every "i" becomes
// "İ" (U+0130) and every "ı" (U+0131) "I" first; then (and for every other or no language)
// the language-independent full Unicode mapping ("ß" -> "SS").
std::string upperCaseFor(std::string_view text, std::optional<std::string_view> languageCode);

// Language-independent upper case, as upperCaseFor without a language.
std::string upperCase(std::string_view text);

// `text` without leading and trailing Unicode white space (and byte order marks).
std::string_view trimUnicodeWhiteSpace(std::string_view text);

}  // namespace quorvel
