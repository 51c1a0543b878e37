#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// One Exec argument that stays one argument whatever it holds: in double quotes, with the double
// quote, backquote, dollar and backslash escaped by a backslash and % doubled (a field code
// otherwise).
std::string quoteExecArgument(std::string_view argument);

// A string value as a desktop entry file stores it: backslash, line feed, tab and carriage return
// escaped. Nothing when the text cannot be stored (not UTF-8, or another control character).
std::optional<std::string> escapeKeyFileString(std::string_view text);

}  // namespace quorvel
