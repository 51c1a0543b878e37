#include "core/markdown_convert/html_entities.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/markdown_convert/unicode_text.h"

namespace quorvel::markdown_convert {
namespace {

struct NamedReference {
    std::string_view name;
    char32_t codePoint;
};

// Sorted by name for binary search.
constexpr std::array kNamedReferences = std::to_array<NamedReference>({
    {"AElig", 0xC6},   {"Aacute", 0xC1},  {"Agrave", 0xC0},  {"Auml", 0xC4},    {"Ccedil", 0xC7},
    {"Eacute", 0xC9},  {"Egrave", 0xC8},  {"Ntilde", 0xD1},  {"Oacute", 0xD3},  {"Ouml", 0xD6},
    {"Uacute", 0xDA},  {"Uuml", 0xDC},    {"aacute", 0xE1},  {"acirc", 0xE2},   {"aelig", 0xE6},
    {"agrave", 0xE0},  {"alpha", 0x3B1},  {"amp", 0x26},     {"apos", 0x27},    {"aring", 0xE5},
    {"atilde", 0xE3},  {"auml", 0xE4},    {"beta", 0x3B2},   {"bull", 0x2022},  {"ccedil", 0xE7},
    {"cent", 0xA2},    {"copy", 0xA9},    {"darr", 0x2193},  {"deg", 0xB0},     {"divide", 0xF7},
    {"eacute", 0xE9},  {"ecirc", 0xEA},   {"egrave", 0xE8},  {"emsp", 0x2003},  {"ensp", 0x2002},
    {"euml", 0xEB},    {"euro", 0x20AC},  {"frac12", 0xBD},  {"frac14", 0xBC},  {"frac34", 0xBE},
    {"gt", 0x3E},      {"hellip", 0x2026}, {"iacute", 0xED}, {"icirc", 0xEE},   {"iexcl", 0xA1},
    {"igrave", 0xEC},  {"iquest", 0xBF},  {"iuml", 0xEF},    {"laquo", 0xAB},   {"larr", 0x2190},
    {"ldquo", 0x201C}, {"lsaquo", 0x2039}, {"lsquo", 0x2018}, {"lt", 0x3C},     {"mdash", 0x2014},
    {"micro", 0xB5},   {"middot", 0xB7},  {"nbsp", 0xA0},    {"ndash", 0x2013}, {"not", 0xAC},
    {"ntilde", 0xF1},  {"oacute", 0xF3},  {"ocirc", 0xF4},   {"ograve", 0xF2},  {"ouml", 0xF6},
    {"para", 0xB6},    {"pi", 0x3C0},     {"plusmn", 0xB1},  {"pound", 0xA3},   {"quot", 0x22},
    {"raquo", 0xBB},   {"rarr", 0x2192},  {"rdquo", 0x201D}, {"reg", 0xAE},     {"rsaquo", 0x203A},
    {"rsquo", 0x2019}, {"sbquo", 0x201A}, {"sect", 0xA7},    {"shy", 0xAD},     {"szlig", 0xDF},
    {"thinsp", 0x2009}, {"times", 0xD7},  {"trade", 0x2122}, {"uacute", 0xFA},  {"uarr", 0x2191},
    {"ucirc", 0xFB},   {"ugrave", 0xF9},  {"uuml", 0xFC},    {"yen", 0xA5},     {"zwj", 0x200D},
    {"zwnj", 0x200C},
});

constexpr std::array<std::string_view, 7> kLegacyNames = {"amp", "copy", "gt", "lt", "nbsp", "quot", "reg"};

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::optional<char32_t> lookup(std::string_view name) {
    const auto found = std::lower_bound(kNamedReferences.begin(), kNamedReferences.end(), name,
                                        [](const NamedReference& r, std::string_view n) { return r.name < n; });
    if (found == kNamedReferences.end() || found->name != name) {
        return std::nullopt;
    }
    return found->codePoint;
}

char32_t checkedCodePoint(std::uint32_t value) {
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0xFFFD;
    }
    return value;
}

// A reference at text[at] == '&': the decoded code point and the length read, or nothing.
std::optional<std::pair<char32_t, std::size_t>> readReference(std::string_view text, std::size_t at,
                                                              bool inAttribute) {
    const std::size_t limit = std::min(text.size(), at + kMaxCharacterReferenceLength);
    std::size_t i = at + 1;
    if (i < limit && text[i] == '#') {
        ++i;
        const bool hex = i < limit && (text[i] == 'x' || text[i] == 'X');
        if (hex) {
            ++i;
        }
        const std::size_t digitsStart = i;
        std::uint32_t value = 0;
        while (i < limit) {
            const char c = text[i];
            int digit = -1;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (hex && c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (hex && c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            }
            if (digit < 0) {
                break;
            }
            value = std::min<std::uint32_t>(0x110000, value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit));
            ++i;
        }
        if (i == digitsStart) {
            return std::nullopt;
        }
        if (i < text.size() && text[i] == ';') {
            ++i;
        }
        return std::pair{checkedCodePoint(value), i - at};
    }
    const std::size_t nameStart = i;
    while (i < limit && isAsciiAlnum(text[i])) {
        ++i;
    }
    const std::string_view name = text.substr(nameStart, i - nameStart);
    if (name.empty()) {
        return std::nullopt;
    }
    if (i < text.size() && text[i] == ';') {
        if (auto cp = lookup(name)) {
            return std::pair{*cp, i + 1 - at};
        }
        return std::nullopt;
    }
    // Without ";": the longest legacy name the text starts with.
    for (std::size_t length = std::min<std::size_t>(name.size(), 4); length >= 2; --length) {
        const std::string_view prefix = name.substr(0, length);
        if (std::find(kLegacyNames.begin(), kLegacyNames.end(), prefix) == kLegacyNames.end()) {
            continue;
        }
        const std::size_t next = nameStart + length;
        if (inAttribute && next < text.size() && (isAsciiAlnum(text[next]) || text[next] == '=')) {
            return std::nullopt;
        }
        return std::pair{*lookup(prefix), length + 1};
    }
    return std::nullopt;
}

}  // namespace

void appendDecodedText(std::string& out, std::string_view text, bool inAttribute) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t amp = text.find('&', at);
        if (amp == std::string_view::npos) {
            out.append(text.substr(at));
            return;
        }
        out.append(text.substr(at, amp - at));
        if (auto reference = readReference(text, amp, inAttribute)) {
            appendUtf8(out, reference->first);
            at = amp + reference->second;
        } else {
            out += '&';
            at = amp + 1;
        }
    }
}

}  // namespace quorvel::markdown_convert
