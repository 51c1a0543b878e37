#include "cos/filter_lzw.h"

#include <array>
#include <string>

#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

constexpr unsigned kClearCode = 256;
constexpr unsigned kEndCode = 257;
constexpr unsigned kFirstFreeCode = 258;
constexpr unsigned kTableSize = 4096;  // 12-bit codes
constexpr unsigned kNoPrefix = 0xFFFF;

// One string of the table: its last byte and the code of the string before it.
struct Entry {
    std::uint16_t prefix = kNoPrefix;
    std::uint16_t length = 1;
    std::uint8_t last = 0;
    std::uint8_t first = 0;
};

class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

    // The next code of width bits, or false at the end of the data.
    bool read(unsigned width, unsigned& code) {
        while (count_ < width) {
            if (pos_ >= data_.size()) {
                return false;
            }
            buffer_ = (buffer_ << 8) | data_[pos_++];
            count_ += 8;
        }
        count_ -= width;
        code = static_cast<unsigned>(buffer_ >> count_) & ((1u << width) - 1);
        return true;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::uint32_t buffer_ = 0;
    unsigned count_ = 0;
};

}  // namespace

std::vector<std::uint8_t> decodeLzw(std::span<const std::uint8_t> data, std::int64_t earlyChange, std::size_t maxOutput) {
    if (earlyChange != 0 && earlyChange != 1) {
        throw CosFormatException("LZW EarlyChange out of range: " + std::to_string(earlyChange));
    }
    const auto early = static_cast<unsigned>(earlyChange);
    std::array<Entry, kTableSize> table{};
    for (unsigned i = 0; i < 256; ++i) {
        table[i].last = static_cast<std::uint8_t>(i);
        table[i].first = static_cast<std::uint8_t>(i);
    }
    FilterOutput out(maxOutput);
    BitReader reader(data);
    unsigned next = kFirstFreeCode;
    unsigned previous = kNoPrefix;

    // Writes the string of a code (known to be in the table) to the output.
    const auto emit = [&](unsigned code) {
        const std::size_t at = out.grow(table[code].length);
        auto& bytes = out.bytes();
        for (std::size_t i = table[code].length; i > 0; --i) {
            bytes[at + i - 1] = table[code].last;
            code = table[code].prefix;
        }
    };

    for (;;) {
        const unsigned width = next + early >= 2048 ? 12 : next + early >= 1024 ? 11 : next + early >= 512 ? 10 : 9;
        unsigned code = 0;
        if (!reader.read(width, code) || code == kEndCode) {
            break;
        }
        if (code == kClearCode) {
            next = kFirstFreeCode;
            previous = kNoPrefix;
            continue;
        }
        if (previous == kNoPrefix) {
            if (code >= 256) {
                throw CosFormatException("invalid LZW code");
            }
            emit(code);
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= kTableSize) || (code >= 256 && code < kFirstFreeCode)) {
            throw CosFormatException("invalid LZW code");
        }
        if (next < kTableSize) {
            // The new string is the previous one plus the first byte of the current one, which
            // for a code not in the table yet is the previous string's own first byte.
            const std::uint8_t first = code == next ? table[previous].first : table[code].first;
            table[next] = Entry{static_cast<std::uint16_t>(previous),
                                static_cast<std::uint16_t>(table[previous].length + 1), first,
                                table[previous].first};
            ++next;
        }
        emit(code);
        previous = code;
    }
    return out.take();
}

}  // namespace quorvel::pdf
