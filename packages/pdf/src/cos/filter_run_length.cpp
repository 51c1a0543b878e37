#include "cos/filter_run_length.h"

#include <algorithm>

namespace quorvel::pdf {

std::vector<std::uint8_t> decodeRunLength(std::span<const std::uint8_t> data, std::size_t maxOutput) {
    FilterOutput out(maxOutput);
    std::size_t pos = 0;
    while (pos < data.size()) {
        const unsigned length = data[pos++];
        if (length == 128) {
            break;
        }
        if (length < 128) {
            const std::size_t count = std::min<std::size_t>(length + 1, data.size() - pos);
            out.append(data.subspan(pos, count));
            pos += count;
        } else {
            if (pos >= data.size()) {
                break;
            }
            out.fill(257 - length, data[pos++]);
        }
    }
    return out.take();
}

}  // namespace quorvel::pdf
