#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/cos_object.h"

namespace quorvel::pdf {

// The code points of UTF-8; each malformed sequence gives one U+FFFD and decoding goes on after it.
std::vector<char32_t> utf8CodePoints(std::span<const std::uint8_t> bytes);
std::vector<char32_t> utf8CodePoints(std::string_view text);

// PDF text strings (titles, field values, outline entries) to and from UTF-8 text.
class PdfText {
public:
    // One byte per character when every character is TAB, LF, CR, 32-126 or 161-255 except
    // U+00AD (these read back unchanged), else FE FF and UTF-16BE. Malformed UTF-8 input
    // counts as U+FFFD.
    static Bytes encode(std::string_view text);
    // UTF-16BE after FE FF, UTF-16LE after FF FE, UTF-8 after EF BB BF (malformed sequences
    // replaced by U+FFFD), else PDFDocEncoding with undefined bytes as U+FFFD.
    static std::string decodeBytes(std::span<const std::uint8_t> bytes);
    static std::string decode(const CosString& string) { return decodeBytes(string.bytes); }

    // The Unicode code point of a PDFDocEncoding byte, or U+FFFD when the byte is undefined.
    static char32_t pdfDocCodePoint(std::uint8_t byte) noexcept;
};

}  // namespace quorvel::pdf
