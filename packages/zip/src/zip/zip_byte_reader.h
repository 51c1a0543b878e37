#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

#include "zip/errors.h"

namespace quorvel::zip {

// A read outside the archive bytes. The directory reader turns it into a format failure.
class ZipOutOfRange : public std::out_of_range {
public:
    ZipOutOfRange() : std::out_of_range("read outside the archive bytes") {}
};

// 64-bit header values must stay below 2^53, so that offsets and sizes stay exact integers.
inline constexpr std::uint64_t kMaxZipValue = std::uint64_t{1} << 53;

// Little-endian reads at signed positions of the archive bytes; every read outside them throws
// ZipOutOfRange.
class ZipByteReader {
public:
    explicit ZipByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::int64_t length() const { return static_cast<std::int64_t>(bytes_.size()); }

    bool fits(std::int64_t pos, std::int64_t count) const {
        return pos >= 0 && count >= 0 && pos <= length() && count <= length() - pos;
    }

    std::span<const std::uint8_t> slice(std::int64_t pos, std::int64_t count) const {
        check(pos, count);
        return bytes_.subspan(static_cast<std::size_t>(pos), static_cast<std::size_t>(count));
    }

    std::uint8_t u8(std::int64_t pos) const {
        check(pos, 1);
        return bytes_[static_cast<std::size_t>(pos)];
    }

    std::uint16_t u16(std::int64_t pos) const {
        check(pos, 2);
        const auto* p = bytes_.data() + pos;
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }

    std::uint32_t u32(std::int64_t pos) const {
        check(pos, 4);
        const auto* p = bytes_.data() + pos;
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }

    // Fails with ZipFormatException "64-bit field out of range" for 2^53 or more.
    std::uint64_t u64(std::int64_t pos) const {
        const std::uint64_t low = u32(pos);
        const std::uint64_t high = u32(pos + 4);
        const std::uint64_t value = (high << 32) | low;
        if (value >= kMaxZipValue) {
            throw ZipFormatException("64-bit field out of range");
        }
        return value;
    }

private:
    void check(std::int64_t pos, std::int64_t count) const {
        if (!fits(pos, count)) {
            throw ZipOutOfRange();
        }
    }

    std::span<const std::uint8_t> bytes_;
};

}  // namespace quorvel::zip
