#pragma once

// Pure steps of document creation: the integrity hash, the upload extension, the merged tags
// and the size refusal.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::documents::creation {

// SHA-256 of a file, read in blocks, as 64 lower-case hex digits; none when it cannot be read.
std::optional<std::string> sha256OfFile(const std::filesystem::path& file);
std::string sha256OfBytes(std::span<const std::uint8_t> bytes);

// The extension (lower case, no dot) of the first candidate that contains a "."; else "bin".
std::string resolveUploadExtension(const std::vector<std::string>& candidates);

// Every tag trimmed, empty ones dropped, duplicates removed, in ascending character order.
std::vector<std::string> mergeUniqueTags(const std::vector<std::string>& given, const std::vector<std::string>& more);

// "This file is <size>. Quorvel keeps files of up to 256 MB each." (FileLimits::cloudFileSizeError's
// wording; the size as FileLimits::formatFileSize shows it).
std::string fileSizeRefusal(std::uint64_t bytes);

// The size of a regular file; none when there is no such file.
std::optional<std::uint64_t> existingFileSize(const std::string& path);

}  // namespace quorvel::documents::creation
