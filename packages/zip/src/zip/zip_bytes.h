#pragma once

#include <cstdint>
#include <vector>

namespace quorvel::zip {

// An owned byte buffer of the package.
using Bytes = std::vector<std::uint8_t>;

}  // namespace quorvel::zip
