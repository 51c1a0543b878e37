#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorvel::cloud {

// Random bytes for ids and tokens.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Fills `out`; throws std::runtime_error when no randomness is available.
    virtual void fill(std::span<std::uint8_t> out) = 0;
};

// The operating system's secure random generator (getrandom).
class SystemRandomSource final : public RandomSource {
public:
    void fill(std::span<std::uint8_t> out) override;
};

inline constexpr std::size_t kAutoIdLength = 20;
inline constexpr std::string_view kAutoIdAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A document id as the client makes one for add(): kAutoIdLength characters drawn uniformly
// from kAutoIdAlphabet.
std::string autoId(RandomSource& random);

}  // namespace quorvel::cloud
