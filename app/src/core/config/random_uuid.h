#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace quorvel {

// Fills 16 bytes with random data; throws when no randomness can be had.
using RandomBytes = std::function<std::array<std::uint8_t, 16>()>;

// The kernel's random source (getrandom); throws std::system_error when it fails.
std::array<std::uint8_t, 16> systemRandomBytes();

// A random UUID (version 4, RFC 4122 variant) in its canonical lower-case text form,
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
std::string randomUuidV4(const RandomBytes& random = systemRandomBytes);

}  // namespace quorvel
