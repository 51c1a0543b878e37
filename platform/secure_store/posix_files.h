#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "posix/unique_fd.h"

namespace quorvel::secure_store {

// Small POSIX file helpers of the desktop store. Every failure throws SecureStoreError naming
// the step, the path and the system's reason.

[[noreturn]] void throwSystemError(std::string_view step, const std::filesystem::path& path, int error);

// Writes all bytes, retrying short writes and interruptions.
void writeAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path);
// Reads until end of file, failing when more than `maxBytes` arrive.
std::string readAll(int fd, std::size_t maxBytes, const std::filesystem::path& path);
void syncFile(int fd, const std::filesystem::path& path);
// Makes a rename or link inside `directory` durable.
void syncDirectory(const std::filesystem::path& directory);

// Creates a new file for the current user only (0600) under a fresh random name beginning with
// `prefix` in `directory`; never follows or replaces anything that exists.
struct CreatedFile {
    posix::UniqueFd fd;
    std::filesystem::path path;
};
CreatedFile createPrivateTempFile(const std::filesystem::path& directory, std::string_view prefix);

}  // namespace quorvel::secure_store
