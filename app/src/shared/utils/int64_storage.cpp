#include "shared/utils/int64_storage.h"

#include <stdexcept>
#include <string>

namespace quorvel {

std::vector<std::int64_t> Int64Storage::zeros(std::size_t length) { return std::vector<std::int64_t>(length, 0); }

std::span<std::int64_t> Int64Storage::view(std::span<std::int64_t> array, std::size_t start) {
    if (start > array.size()) {
        throw std::out_of_range("Int64Storage::view: start " + std::to_string(start) + " is past the length " +
                                std::to_string(array.size()));
    }
    return array.subspan(start);
}

}  // namespace quorvel
