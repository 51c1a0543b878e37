#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace quorvel::pdf {

// Most bytes one stream may decode to, after any single filter and after all of them.
inline constexpr std::size_t kMaxDecodedStreamBytes = 268435456;

// Throws CosFormatException "stream decodes to more than <limit> bytes".
[[noreturn]] void throwDecodedTooLarge(std::size_t limit);

// The growing output of one decoder; every write checks the limit before it allocates.
class FilterOutput {
public:
    explicit FilterOutput(std::size_t limit) : limit_(limit) {}

    void push(std::uint8_t byte) {
        if (bytes_.size() >= limit_) {
            throwDecodedTooLarge(limit_);
        }
        bytes_.push_back(byte);
    }

    void append(std::span<const std::uint8_t> data) {
        reserveMore(data.size());
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }

    void fill(std::size_t count, std::uint8_t byte) {
        reserveMore(count);
        bytes_.insert(bytes_.end(), count, byte);
    }

    // Grows by count bytes and gives the position of the first new one.
    std::size_t grow(std::size_t count) {
        reserveMore(count);
        const std::size_t at = bytes_.size();
        bytes_.resize(at + count);
        return at;
    }

    std::vector<std::uint8_t>& bytes() { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    void reserveMore(std::size_t count) {
        if (count > limit_ - bytes_.size()) {
            throwDecodedTooLarge(limit_);
        }
    }

    std::size_t limit_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace quorvel::pdf
