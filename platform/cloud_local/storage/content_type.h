#pragma once

#include <string>
#include <string_view>

namespace quorvel::cloud_local {

inline constexpr std::string_view kDefaultContentType = "application/octet-stream";

// The content type of an upload that does not name one, from the extension of the object's
// name (ASCII case ignored); kDefaultContentType for anything not in the small table.
std::string guessContentType(std::string_view name);

}  // namespace quorvel::cloud_local
