#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

#include "cloud_local/core/data_folder.h"

namespace quorvel::cloud_local {

// A key file that is missing where it must exist, unreadable, damaged or open to other users.
// The message names the file and the reason, never the key.
class TokenKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The 32-byte key that signs ID tokens. Wiped when destroyed; no text form.
class TokenKey {
public:
    static constexpr std::size_t kBytes = 32;

    // Fresh random bytes (tests, or a server that needs no restart to keep sessions).
    static TokenKey generate();
    // Throws std::invalid_argument unless `bytes` holds exactly kBytes.
    static TokenKey fromBytes(std::span<const std::uint8_t> bytes);
    // The key in `file`, created from fresh random bytes (mode 0600, O_EXCL) when the file is
    // missing. A file that is not a regular file, is a link, belongs to another user, grants
    // group or others any access, or is not exactly kBytes long is refused with TokenKeyError.
    static TokenKey loadOrCreate(const std::filesystem::path& file);
    // The key of a data folder: its key file (loadOrCreate), or a fresh key for an in-memory
    // folder, whose tokens need not outlive the process.
    static TokenKey forDataFolder(const DataFolder& folder);

    TokenKey(const TokenKey& other) = default;
    TokenKey& operator=(const TokenKey& other) = default;
    ~TokenKey();

    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    TokenKey() = default;

    std::array<std::uint8_t, kBytes> bytes_{};
};

}  // namespace quorvel::cloud_local
