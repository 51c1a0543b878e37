#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quorvel::documents {

// The file steps of the offline cache. A file that others may read is never seen half-written:
// it is written under its name + ".part" and renamed over the target when complete. Errors are
// thrown (std::filesystem::filesystem_error or std::runtime_error); callers turn them into their
// results.

// `path` + ".part".
std::filesystem::path partialPathOf(const std::filesystem::path& path);

// The whole file. Throws when it cannot be read.
std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);

// Writes `bytes` to path + ".part", flushes and closes it, and renames it to `path`.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Streams `from` into `to` (truncating it). Throws when either cannot be opened or a write fails.
void copyFileContents(const std::filesystem::path& from, const std::filesystem::path& to);

// Deletes a file or folder tree when it exists; errors are ignored.
void removeQuietly(const std::filesystem::path& path) noexcept;

// Whether a regular file exists there; false on any error.
bool isExistingFile(const std::filesystem::path& path) noexcept;

// Size of a regular file; 0 when it is missing or unreadable.
std::uintmax_t fileSizeOrZero(const std::filesystem::path& path) noexcept;

// SHA-256 of the bytes as 64 lower-case hexadecimal characters.
std::string sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace quorvel::documents
