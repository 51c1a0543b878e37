#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::cloud_local {

// The longest object path the service accepts, in UTF-8 bytes.
inline constexpr std::size_t kMaxObjectPathBytes = 1024;

// An object path the store accepts: non-empty UTF-8 of at most kMaxObjectPathBytes, segments
// separated by "/" with none empty, none "." or "..", and no control characters (NUL included).
// Blob files are named by the store, so a path never reaches the file system; the checks keep
// paths meaningful as addresses.
bool isValidObjectPath(std::string_view path);

// A path as the client's references spell it: leading, trailing and doubled "/" dropped
// ("/users//u1/" -> "users/u1"), as the hosted client does when it makes a reference. The
// result still has to pass isValidObjectPath().
std::string normalizeClientPath(std::string_view path);

// The last segment of a path ("users/u1/a.pdf" -> "a.pdf").
std::string_view objectName(std::string_view path);

}  // namespace quorvel::cloud_local
