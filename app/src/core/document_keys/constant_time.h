#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quorvel {

// Equality that does not reveal through its running time where two values differ: every
// position is visited. Different lengths are unequal at once (the length is not secret).
// Used for stored fingerprints, recovery data and other secrets.
class ConstantTime {
public:
    static bool bytesEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) noexcept;

    // Texts compared by their UTF-16 code units, all 16 bits of each.
    static bool stringsEqual(std::u16string_view a, std::u16string_view b) noexcept;
    // UTF-8 texts: compared by their bytes. For well-formed UTF-8 this gives the same answer as
    // comparing the UTF-16 code units (the encodings map one to one), without a conversion
    // whose time depends on the content.
    static bool stringsEqual(std::string_view a, std::string_view b) noexcept;
};

}  // namespace quorvel
