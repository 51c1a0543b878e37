#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvel::markdown_convert {

// The bytes of an inline image written as a data URI: the trimmed text must start, in any letter
// case, with "data:image/" and one of png, jpg, jpeg, gif, webp or bmp, then ";base64,". The rest
// is stripped of everything outside the Base64 alphabet, padded and decoded. Nothing for another
// form or invalid Base64.
std::optional<std::vector<std::uint8_t>> decodeDataImageUri(std::string_view uri);

}  // namespace quorvel::markdown_convert
