#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel::zip {

// The raw DEFLATE encoding of all of data, ending with a final block and padded to a whole byte.
// Never fails; empty data gives 03 00 (a final fixed block holding only the end-of-block code).
std::vector<std::uint8_t> deflateRaw(std::span<const std::uint8_t> data);

}  // namespace quorvel::zip
