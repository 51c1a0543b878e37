#include "cloud/auto_id.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace quorvel::cloud {

void SystemRandomSource::fill(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = getrandom(out.data() + done, out.size() - done, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("no random bytes available");
        }
        done += static_cast<std::size_t>(got);
    }
}

std::string autoId(RandomSource& random) {
    // Bytes at or above the largest multiple of the alphabet size are dropped, so that every
    // character is equally likely.
    constexpr std::size_t kUsable = 256 / kAutoIdAlphabet.size() * kAutoIdAlphabet.size();
    std::string id;
    id.reserve(kAutoIdLength);
    std::array<std::uint8_t, 40> bytes{};
    while (id.size() < kAutoIdLength) {
        random.fill(bytes);
        for (const std::uint8_t byte : bytes) {
            if (byte < kUsable && id.size() < kAutoIdLength) {
                id += kAutoIdAlphabet[byte % kAutoIdAlphabet.size()];
            }
        }
    }
    return id;
}

}  // namespace quorvel::cloud
