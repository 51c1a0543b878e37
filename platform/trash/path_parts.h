#pragma once

#include <optional>
#include <string>

namespace quorvel::trash {

// Pieces of absolute paths as the trash handles them: byte strings, "/" as separator.

// The folder holding the path ("/" for "/x" and for "/").
std::string parentOf(const std::string& path);
// The last component.
std::string nameOf(const std::string& path);
std::string joinPath(const std::string& folder, const std::string& name);
// The path with every link resolved (realpath); nothing when it does not resolve.
std::optional<std::string> canonicalPath(const std::string& path);

}  // namespace quorvel::trash
