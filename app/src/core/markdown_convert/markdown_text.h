#pragma once

#include <string>
#include <string_view>

namespace quorvel::markdown_convert {

// The characters that markdown would read as syntax inside text.
inline constexpr std::string_view kMarkdownSpecials = "\\`*_[]<>~|$&";

// A backslash before every markdown special.
std::string escapeMarkdown(std::string_view text);

// A link destination: carriage returns, line feeds and tabs removed, \ < > | percent-encoded,
// the whole between "<" and ">".
std::string markdownDestination(std::string_view target);

// Keeps a line from starting a block: a backslash before a leading "#", "-", "+" or "=", or
// between leading digits and a following "." or ")".
std::string guardLineStart(std::string_view line);

// Runs of three or more line feeds become two, spaces and tabs before a line feed go, and the
// whole is trimmed.
std::string tidyMarkdown(std::string_view markdown);

}  // namespace quorvel::markdown_convert
