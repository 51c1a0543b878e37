#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::trash {

// Why a path was not moved to the trash; the empty code means it was.
inline constexpr std::string_view kInvalidPath = "invalid_path";
inline constexpr std::string_view kNotFound = "not_found";
inline constexpr std::string_view kNoTrash = "no_trash";
inline constexpr std::string_view kRefused = "refused";
inline constexpr std::string_view kFailed = "failed";

// Bounds of a path the trash accepts, in bytes: "/a" up to PATH_MAX less its terminating NUL.
inline constexpr std::size_t kMinTrashPathBytes = 2;
inline constexpr std::size_t kMaxTrashPathBytes = 4095;

// kInvalidPath unless the path is a plain absolute path: between the bounds above, beginning with
// "/" and not ending with one, whose components are neither empty, "." nor "..", nor hold a
// control character (below U+0020); and, when `home` is given, neither the home folder itself
// nor a folder above it. Compared byte for byte: this file system's names are case-sensitive.
// Otherwise empty.
std::string validateTrashPath(std::string_view path, std::string_view home);

// The code for an errno value of a failed move: kRefused for permission, read-only, busy and
// cancelled; kNotFound for a missing file or folder on the way; kFailed for anything else.
std::string trashCodeForError(int error);

}  // namespace quorvel::trash
