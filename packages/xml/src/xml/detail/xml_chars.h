#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvel::xml::detail {

// Byte classes for the scanners. Names of ASCII bytes follow the name table of the fast path
// (letters, "_" and ":" start a name; digits, "-" and "." only continue one); bytes from 0x80
// start multi-byte characters that the slow path checks against XML 1.0's name ranges.
enum ByteClass : std::uint8_t {
    kNameStart = 1,
    kNameChar = 2,
    kSpace = 4,
    kAmpersand = 8,
    kNonAscii = 16,
};

inline constexpr std::array<std::uint8_t, 256> kByteClass = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t bits = 0;
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
        if (letter) {
            bits |= kNameStart | kNameChar;
        } else if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            bits |= kNameChar;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            bits |= kSpace;
        }
        if (c == '&') {
            bits |= kAmpersand;
        }
        if (c >= 0x80) {
            bits = kNonAscii;
        }
        table[static_cast<std::size_t>(c)] = bits;
    }
    return table;
}();

inline std::uint8_t byteClass(char c) { return kByteClass[static_cast<unsigned char>(c)]; }

// XML white space: TAB, LF, CR and SPACE only.
inline bool isXmlSpace(char c) { return (byteClass(c) & kSpace) != 0; }

inline bool isNameStartCodePoint(char32_t c) {
    if (c < 0x80) {
        return (kByteClass[c] & kNameStart) != 0;
    }
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

inline bool isNameCodePoint(char32_t c) {
    if (c < 0x80) {
        return (kByteClass[c] & kNameChar) != 0;
    }
    return isNameStartCodePoint(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

inline constexpr std::uint32_t kHashMask = 0x3FFFFFFF;

// The name table's hash: the first byte, then h * 31 + byte kept to 30 bits, folded.
inline std::uint32_t nameHash(std::string_view name) {
    std::uint32_t h = 0;
    for (char c : name) {
        h = (h * 31 + static_cast<unsigned char>(c)) & kHashMask;
    }
    return h ^ (h >> 9);
}

// The same over the part after the last colon, so "w:sectPr" and "sectPr" hash alike.
inline std::uint32_t localNameHash(std::string_view name) {
    std::uint32_t h = 0;
    for (char c : name) {
        h = c == ':' ? 0 : (h * 31 + static_cast<unsigned char>(c)) & kHashMask;
    }
    return h ^ (h >> 9);
}

// The text after the last colon, or the whole name.
inline std::string_view localPart(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace quorvel::xml::detail
