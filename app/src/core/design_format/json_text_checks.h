#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::design_format {

// Whether the brackets of a JSON text (outside its strings) nest no deeper than maxDepth. Meant
// as a guard before parsing; malformed text is left to the parser.
bool jsonNestingWithin(std::string_view text, std::size_t maxDepth);

}  // namespace quorvel::design_format
