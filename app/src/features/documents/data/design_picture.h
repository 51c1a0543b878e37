#pragma once

// The checks a design's picture passes before it is stored beside the design: its name is the
// SHA-256 of its bytes, its type one of the four picture types, its size within bounds, and its
// bytes really are a picture of that type.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvel::documents {

inline constexpr std::string_view kDesignPictureChanged =
    "A picture of this design changed while it was being saved. Save again.";
inline constexpr std::string_view kDesignPictureNotKept = "This design has a picture Quorvel cannot keep.";

// Whether `key` is 64 lower-case hex digits.
bool isDesignPictureKey(std::string_view key);

// The extension the signature check uses for a picture's content type: "jpg", "webp", "gif",
// and "png" for anything else.
std::string_view designAssetExtension(std::string_view contentType);

// Nothing when the picture may be stored under `key`; else the sentence for the user.
std::optional<std::string> designPictureProblem(std::string_view key, std::span<const std::uint8_t> bytes,
                                                std::string_view contentType);

// The Base64 form of the MD5 digest of `bytes`, as storage reports an object's "md5Hash".
std::string md5Base64(std::span<const std::uint8_t> bytes);

}  // namespace quorvel::documents
