#pragma once

#include <cstddef>

namespace quorvel::xml {

// Bounds of the reader on outside input. Office parts nest far less deeply (a DOCX table in a
// table in a table stays under 40 levels) and carry a few dozen attributes at most (the
// namespace declarations on a part's root element); anything beyond is refused, not truncated.
inline constexpr std::size_t kMaxXmlDepth = 512;
inline constexpr std::size_t kMaxXmlAttributes = 512;

}  // namespace quorvel::xml
