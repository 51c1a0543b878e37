#include "features/documents/data/office_text_normalize.h"

#include <cstdint>
#include <utility>

#include "text/white_space.h"

namespace quorvel::documents {

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (text.find(from) == std::string::npos) {
        return;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start);
    text = std::move(out);
}

int digitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (hex && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (hex && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// One pass over "&#x…;" (hex) or "&#…;" (decimal) references.
std::string decodeNumericReferences(const std::string& text, bool hex) {
    const std::string_view opener = hex ? "&#x" : "&#";
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(opener); at != std::string::npos; at = text.find(opener, start)) {
        std::size_t end = at + opener.size();
        while (end < text.size() && digitValue(text[end], hex) >= 0) {
            ++end;
        }
        if (end == at + opener.size() || end >= text.size() || text[end] != ';') {
            out.append(text, start, at + 1 - start);
            start = at + 1;
            continue;
        }
        std::uint64_t value = 0;
        bool overflow = false;
        const std::uint64_t base = hex ? 16 : 10;
        for (std::size_t i = at + opener.size(); i < end; ++i) {
            const auto digit = static_cast<std::uint64_t>(digitValue(text[i], hex));
            if (value > (UINT64_MAX - digit) / base) {
                overflow = true;
                break;
            }
            value = value * base + digit;
        }
        out.append(text, start, at - start);
        if (overflow) {
            // Not a number the reader can hold: the reference stays.
            out.append(text, at, end + 1 - at);
        } else if (value > kMaxCodePoint) {
            throw OfficeTextEntityError(text.substr(at, end + 1 - at));
        } else {
            appendCodePoint(out, static_cast<char32_t>(value));
        }
        start = end + 1;
    }
    out.append(text, start);
    return out;
}

// The code point starting at `at` and its length; a malformed byte reads as itself, length 1.
std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    char32_t value = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        length = 4;
        value = lead & 0x07U;
    } else if (lead >= 0xE0) {
        length = 3;
        value = lead & 0x0FU;
    } else if (lead >= 0xC0) {
        length = 2;
        value = lead & 0x1FU;
    } else {
        return {value, 1};
    }
    if (at + length > text.size()) {
        return {lead, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0U) != 0x80U) {
            return {lead, 1};
        }
        value = (value << 6U) | (next & 0x3FU);
    }
    return {value, length};
}

// Where the last code point before `end` starts.
std::size_t previousStart(std::string_view text, std::size_t end) {
    std::size_t at = end - 1;
    while (at > 0 && end - at < 4 && (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U) {
        --at;
    }
    if (decodeAt(text, at).second != end - at) {
        return end - 1;
    }
    return at;
}

std::size_t whiteSpaceStart(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        const std::size_t at = previousStart(text, end);
        if (!text::isUnicodeWhiteSpace(decodeAt(text, at).first)) {
            break;
        }
        end = at;
    }
    return end;
}

std::size_t whiteSpaceEnd(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto [value, length] = decodeAt(text, at);
        if (!text::isUnicodeWhiteSpace(value)) {
            break;
        }
        at += length;
    }
    return at;
}

}  // namespace

OfficeTextEntityError::OfficeTextEntityError(const std::string& reference)
    : std::runtime_error("Character reference out of range: " + reference) {}

void appendCodePoint(std::string& out, char32_t codePoint) {
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > kMaxCodePoint) {
        codePoint = 0xFFFD;
    }
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0U | (codePoint >> 6U)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0U | (codePoint >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0U | (codePoint >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    }
}

std::string trimUnicodeWhiteSpace(std::string_view text) {
    const std::size_t start = whiteSpaceEnd(text);
    if (start == text.size()) {
        return {};
    }
    return std::string(text.substr(start, whiteSpaceStart(text) - start));
}

std::string trimUnicodeWhiteSpaceEnd(std::string_view text) { return std::string(text.substr(0, whiteSpaceStart(text))); }

bool holdsMoreThanWhiteSpace(std::string_view text) { return whiteSpaceEnd(text) < text.size(); }

std::string decodeOfficeXmlEntities(std::string_view text) {
    std::string out(text);
    replaceAll(out, "&amp;", "&");
    replaceAll(out, "&lt;", "<");
    replaceAll(out, "&gt;", ">");
    replaceAll(out, "&quot;", "\"");
    replaceAll(out, "&apos;", "'");
    replaceAll(out, "&#10;", "\n");
    replaceAll(out, "&#13;", "\r");
    replaceAll(out, "&#9;", "\t");
    out = decodeNumericReferences(out, true);
    return decodeNumericReferences(out, false);
}

std::optional<std::string> normalizeExtractedText(std::string_view input) {
    std::string text = decodeOfficeXmlEntities(input);
    replaceAll(text, "\r\n", "\n");
    replaceAll(text, "\r", "\n");
    replaceAll(text, "\u00A0", " ");
    replaceAll(text, "\u200B", "");
    replaceAll(text, "\uFEFF", "");

    std::string lines;
    lines.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        lines.append(line);
        if (end == std::string::npos) {
            break;
        }
        lines.push_back('\n');
        start = end + 1;
    }

    std::string collapsed;
    collapsed.reserve(lines.size());
    std::size_t newlines = 0;
    for (const char c : lines) {
        if (c == '\n') {
            ++newlines;
            continue;
        }
        collapsed.append(newlines >= 3 ? 2 : newlines, '\n');
        newlines = 0;
        collapsed.push_back(c);
    }
    collapsed.append(newlines >= 3 ? 2 : newlines, '\n');

    std::string result = trimUnicodeWhiteSpace(collapsed);
    if (result.empty()) {
        return std::nullopt;
    }
    return result;
}

}  // namespace quorvel::documents
