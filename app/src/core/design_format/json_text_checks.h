#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::design_format {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence.
bool isStrictUtf8(std::string_view text);

// Whether the brackets of a JSON text (outside its strings) nest no deeper than maxDepth. Meant
// as a guard before parsing; malformed text is left to the parser.
bool jsonNestingWithin(std::string_view text, std::size_t maxDepth);

}  // namespace quorvel::design_format
