#include "core/file_types/streamed_needle.h"

#include <stdexcept>

namespace quorvel::file_types {

StreamedNeedle::StreamedNeedle(std::string_view needle) : needle_(needle), fallback_(needle.size(), 0) {
    if (needle.empty()) {
        throw std::invalid_argument("StreamedNeedle needs a non-empty needle");
    }
    std::size_t border = 0;
    for (std::size_t i = 1; i < needle.size(); ++i) {
        while (border > 0 && needle[i] != needle[border]) {
            border = fallback_[border - 1];
        }
        if (needle[i] == needle[border]) {
            ++border;
        }
        fallback_[i] = border;
    }
}

bool StreamedNeedle::push(std::uint8_t byte) {
    const char c = static_cast<char>(byte);
    while (matched_ > 0 && needle_[matched_] != c) {
        matched_ = fallback_[matched_ - 1];
    }
    if (needle_[matched_] == c) {
        ++matched_;
    }
    if (matched_ == needle_.size()) {
        matched_ = 0;
        return true;
    }
    return false;
}

}  // namespace quorvel::file_types
