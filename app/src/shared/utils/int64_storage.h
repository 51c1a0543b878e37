#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

// Large arrays of 64-bit signed integers (the log engine's tables).
class Int64Storage {
public:
    // A new array of `length` zeros.
    static std::vector<std::int64_t> zeros(std::size_t length);
    // The array from `start` to its end, sharing its storage. Throws std::out_of_range when
    // `start` lies past the end.
    static std::span<std::int64_t> view(std::span<std::int64_t> array, std::size_t start);
};

}  // namespace quorvel
