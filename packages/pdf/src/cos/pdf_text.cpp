#include "cos/pdf_text.h"

#include <array>
#include <vector>

namespace quorvel::pdf {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// PDFDocEncoding bytes whose code point differs from the byte (0 = undefined).
constexpr std::array<char32_t, 8> kLow = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};  // 0x18-0x1F
constexpr std::array<char32_t, 33> kHigh = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044,  // 0x80
    0x2039, 0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018,  // 0x88
    0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160,  // 0x90
    0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0,       // 0x98
    0x20AC,                                                          // 0xA0
};

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = kReplacement;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}


std::string decodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    std::string out;
    const std::size_t units = bytes.size() / 2;  // a trailing odd byte is ignored
    auto unit = [&](std::size_t k) -> char32_t {
        const std::uint8_t a = bytes[2 * k];
        const std::uint8_t b = bytes[2 * k + 1];
        return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
    };
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t u = unit(k);
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char32_t low = unit(k + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        appendUtf8(out, u);  // lone surrogates become U+FFFD
    }
    return out;
}

bool isOneByte(char32_t cp) noexcept {
    return cp == 9 || cp == 10 || cp == 13 || (cp >= 32 && cp <= 126) || (cp >= 161 && cp <= 255 && cp != 0xAD);
}

}  // namespace

char32_t PdfText::pdfDocCodePoint(std::uint8_t byte) noexcept {
    if (byte == 9 || byte == 10 || byte == 13 || (byte >= 0x20 && byte <= 0x7E) || (byte >= 0xA1 && byte != 0xAD)) {
        return byte;
    }
    if (byte >= 0x18 && byte <= 0x1F) {
        return kLow[byte - 0x18];
    }
    if (byte >= 0x80 && byte <= 0xA0) {
        const char32_t cp = kHigh[byte - 0x80];
        return cp == 0 ? kReplacement : cp;
    }
    return kReplacement;
}

Bytes PdfText::encode(std::string_view text) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto codePoints = utf8CodePoints({data, text.size()});
    bool oneByte = true;
    for (char32_t cp : codePoints) {
        if (!isOneByte(cp)) {
            oneByte = false;
            break;
        }
    }
    Bytes out;
    if (oneByte) {
        out.reserve(codePoints.size());
        for (char32_t cp : codePoints) {
            out.push_back(static_cast<std::uint8_t>(cp));
        }
        return out;
    }
    out.reserve(2 + codePoints.size() * 2);
    out.push_back(0xFE);
    out.push_back(0xFF);
    auto pushUnit = [&out](char32_t u) {
        out.push_back(static_cast<std::uint8_t>(u >> 8));
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    };
    for (char32_t cp : codePoints) {
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            pushUnit(0xD800 + (v >> 10));
            pushUnit(0xDC00 + (v & 0x3FF));
        } else {
            pushUnit(cp);
        }
    }
    return out;
}

std::string PdfText::decodeBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        return decodeUtf16(bytes.subspan(2), true);
    }
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        return decodeUtf16(bytes.subspan(2), false);
    }
    std::string out;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        for (char32_t cp : utf8CodePoints(bytes.subspan(3))) {
            appendUtf8(out, cp);
        }
        return out;
    }
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes) {
        appendUtf8(out, pdfDocCodePoint(b));
    }
    return out;
}

std::vector<char32_t> utf8CodePoints(std::span<const std::uint8_t> bytes) {
    std::vector<char32_t> out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t b = bytes[i];
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
            min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
            min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
            min = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= bytes.size() || (bytes[j] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (bytes[j] & 0x3F);
        }
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            i = ok ? j : (j > i + 1 ? j : i + 1);
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    return out;
}

std::vector<char32_t> utf8CodePoints(std::string_view text) {
    return utf8CodePoints(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace quorvel::pdf
