#include "cos/filter_ascii.h"

#include "cos/pdf_bytes.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {

std::vector<std::uint8_t> decodeAsciiHex(std::span<const std::uint8_t> data, std::size_t maxOutput) {
    FilterOutput out(maxOutput);
    int high = -1;
    for (const std::uint8_t c : data) {
        if (c == '>') {
            break;
        }
        if (isPdfWhitespace(c)) {
            continue;
        }
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            throw CosFormatException("invalid character in ASCIIHexDecode data");
        }
        if (high < 0) {
            high = digit;
        } else {
            out.push(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) {
        out.push(static_cast<std::uint8_t>(high * 16));
    }
    return out.take();
}

std::vector<std::uint8_t> decodeAscii85(std::span<const std::uint8_t> data, std::size_t maxOutput) {
    FilterOutput out(maxOutput);
    std::size_t pos = 0;
    while (pos < data.size() && isPdfWhitespace(data[pos])) {
        ++pos;
    }
    if (pos + 1 < data.size() && data[pos] == '<' && data[pos + 1] == '~') {
        pos += 2;
    }
    std::uint64_t group = 0;
    int count = 0;
    for (; pos < data.size(); ++pos) {
        const std::uint8_t c = data[pos];
        if (isPdfWhitespace(c)) {
            continue;
        }
        if (c == '~') {
            break;
        }
        if (c == 'z') {
            if (count != 0) {
                throw CosFormatException("misplaced z in ASCII85Decode data");
            }
            out.fill(4, 0);
            continue;
        }
        if (c < '!' || c > 'u') {
            throw CosFormatException("invalid character in ASCII85Decode data");
        }
        group = group * 85 + static_cast<std::uint64_t>(c - '!');
        if (++count == 5) {
            if (group > 0xFFFFFFFFu) {
                throw CosFormatException("ASCII85Decode group out of range");
            }
            for (int shift = 24; shift >= 0; shift -= 8) {
                out.push(static_cast<std::uint8_t>(group >> shift));
            }
            group = 0;
            count = 0;
        }
    }
    if (count == 1) {
        throw CosFormatException("ASCII85Decode data ends with a single character");
    }
    if (count > 1) {
        for (int i = count; i < 5; ++i) {
            group = group * 85 + 84;
        }
        if (group > 0xFFFFFFFFu) {
            throw CosFormatException("ASCII85Decode group out of range");
        }
        for (int i = 0; i < count - 1; ++i) {
            out.push(static_cast<std::uint8_t>(group >> (24 - 8 * i)));
        }
    }
    return out.take();
}

}  // namespace quorvel::pdf
