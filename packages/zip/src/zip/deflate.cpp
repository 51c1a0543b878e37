#include "zip/deflate.h"

#include "zip/deflater.h"

namespace quorvel::zip {

std::vector<std::uint8_t> deflateRaw(std::span<const std::uint8_t> data) {
    Deflater deflater(data, 0, data.size());
    return deflater.run();
}

}  // namespace quorvel::zip
