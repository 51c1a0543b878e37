#include "features/documents/data/ole2_bytes.h"

#include <array>

namespace quorvel::documents {

namespace {

constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::uint32_t byteAt(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint8_t>(bytes[offset]);
}

}  // namespace

std::uint32_t ole2U16(std::string_view bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 2) {
        return 0;
    }
    return byteAt(bytes, offset) | (byteAt(bytes, offset + 1) << 8);
}

std::uint32_t ole2U32(std::string_view bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 4) {
        return 0;
    }
    return byteAt(bytes, offset) | (byteAt(bytes, offset + 1) << 8) | (byteAt(bytes, offset + 2) << 16) |
           (byteAt(bytes, offset + 3) << 24);
}

char16_t windows1252Unit(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kWindows1252High[byte - 0x80];
    }
    return byte;
}

void appendWindows1252(std::u16string& out, std::string_view bytes) {
    out.reserve(out.size() + bytes.size());
    for (const char byte : bytes) {
        out.push_back(windows1252Unit(static_cast<std::uint8_t>(byte)));
    }
}

}  // namespace quorvel::documents
