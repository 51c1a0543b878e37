#include "shared/utils/text_trim.h"

#include <cstddef>
#include <optional>

#include "text/white_space.h"

namespace quorvel {
namespace {

using text::isUnicodeWhiteSpace;

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// The code point of a well-formed sequence starting at `at`; nothing for a malformed one.
std::optional<Decoded> decodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        return Decoded{lead, 1};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0u) != 0x80u) {
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    return Decoded{value, length};
}

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u; }

}  // namespace

std::string_view trimWhiteSpace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto decoded = decodeAt(text, begin);
        if (!decoded || !isUnicodeWhiteSpace(decoded->codePoint)) {
            break;
        }
        begin += decoded->length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        // A code point is at most four bytes long.
        while (start > begin && end - start < 4 && isContinuation(text[start])) {
            --start;
        }
        const auto decoded = decodeAt(text, start);
        if (!decoded || start + decoded->length != end || !isUnicodeWhiteSpace(decoded->codePoint)) {
            break;
        }
        end = start;
    }
    return text.substr(begin, end - begin);
}

}  // namespace quorvel
