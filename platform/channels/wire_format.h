#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel::channels {

// Type bytes of the standard message codec. Multi-byte numbers are little-endian.
enum class WireType : std::uint8_t {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    // An integer too large for 64 bits, sent as its hex digits like a string. We never write it;
    // reading yields the digits as a std::string.
    kLargeInt = 5,
    kFloat64 = 6,
    kString = 7,
    kUint8List = 8,
    kInt32List = 9,
    kInt64List = 10,
    kFloat64List = 11,
    kList = 12,
    kMap = 13,
    kFloat32List = 14,
};

// Sizes (string bytes, list elements, map entries) below kSize16Marker are one byte; larger
// ones are this marker followed by a uint16, or kSize32Marker followed by a uint32.
inline constexpr std::uint8_t kSize16Marker = 254;
inline constexpr std::uint8_t kSize32Marker = 255;

// Lists and maps nested deeper than this are rejected, both ways, so that decoding
// hostile input cannot exhaust the stack.
inline constexpr int kMaxNestingDepth = 64;
// Values one reader decodes at most (each list or map entry counts; typed list elements do
// not). Bounds the memory a small hostile buffer can make us allocate.
inline constexpr std::size_t kMaxDecodedValues = std::size_t{1} << 20;

}  // namespace quorvel::channels
