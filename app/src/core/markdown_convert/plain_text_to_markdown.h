#pragma once

#include <string>
#include <string_view>

namespace quorvel::markdown_convert {

// A plain-text mail body as markdown: its line structure and quoting kept (lines of a paragraph
// joined by hard breaks, "> " per quote level), web and e-mail addresses made links, everything
// else escaped so that no character is read as markdown syntax.
std::string plainTextToMarkdown(std::string_view text);

// One line with its web addresses (http://, https://, www.), mailto: addresses and bare e-mail
// addresses made links and everything else escaped. Trailing ".,;:!?)]" stays outside a link.
std::string linkify(std::string_view line);

}  // namespace quorvel::markdown_convert
