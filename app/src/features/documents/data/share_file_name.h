#pragma once

#include <string>
#include <string_view>

namespace quorvel::documents {

// The name under which a document's file is shared or saved, never empty.
inline constexpr std::string_view kDefaultShareFileName = "document";

// For an http or https address, the last non-empty path segment, percent-decoded (the query and
// fragment never count); otherwise, or when that gives nothing, the last component of the text as
// a path ("/" and "\" both separate, trailing separators ignored); "document" when even that is
// empty.
std::string shareFileNameFor(std::string_view pathOrUrl);

}  // namespace quorvel::documents
