#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::text {

// Whether the arrays and objects of a JSON text, outside its strings, nest no deeper than
// maxDepth. A guard before parsing outside input, so that a hostile text cannot exhaust the
// parser's stack; malformed text is left to the parser.
bool jsonNestingWithin(std::string_view text, std::size_t maxDepth);

}  // namespace quorvel::text
