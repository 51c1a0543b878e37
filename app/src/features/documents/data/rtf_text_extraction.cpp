#include "features/documents/data/rtf_text_extraction.h"

#include <algorithm>

#include "features/documents/data/ole2_bytes.h"
#include "features/documents/data/plain_text_units.h"
#include "regex/utf16.h"

namespace quorvel::documents {

namespace {

bool isAsciiLetter(char16_t unit) { return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'); }
bool isParameterUnit(char16_t unit) { return unit == u'-' || (unit >= u'0' && unit <= u'9'); }

int hexValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    if (unit >= u'a' && unit <= u'f') {
        return unit - u'a' + 10;
    }
    if (unit >= u'A' && unit <= u'F') {
        return unit - u'A' + 10;
    }
    return -1;
}

// The numeric parameter of a control word, clamped; none when the text holds no digits.
long long parameterValue(std::u16string_view digits) {
    long long value = 0;
    bool negative = false;
    bool any = false;
    for (const char16_t unit : digits) {
        if (unit == u'-') {
            negative = !any;
            continue;
        }
        any = true;
        value = std::min<long long>(value * 10 + (unit - u'0'), 1'000'000);
    }
    return negative ? -value : value;
}

// Destinations that hold tables or document properties rather than body text.
constexpr std::u16string_view kTableDestinations[] = {u"fonttbl", u"colortbl", u"stylesheet", u"info",
                                                      u"pict", u"listtable", u"listoverridetable",
                                                      u"revtbl", u"rsidtbl", u"filetbl", u"xmlnstbl"};

// Whether the group opening at `open` is an ignorable destination ("{\\*\\generator ...}") or
// one of the table destinations.
bool opensSkippedGroup(std::u16string_view text, std::size_t open) {
    if (open + 2 >= text.size() || text[open + 1] != u'\\') {
        return false;
    }
    if (text[open + 2] == u'*') {
        return true;
    }
    std::size_t end = open + 2;
    while (end < text.size() && isAsciiLetter(text[end])) {
        ++end;
    }
    const std::u16string_view word = text.substr(open + 2, end - open - 2);
    for (const std::u16string_view destination : kTableDestinations) {
        if (word == destination) {
            return true;
        }
    }
    return false;
}

// At a group opening: skips to the end of the group that opens at `open`; the
// position after its closing brace (or the end of the text).
std::size_t skipGroup(std::u16string_view text, std::size_t open) {
    long long depth = 0;
    std::size_t at = open;
    while (at < text.size()) {
        const char16_t unit = text[at];
        if (unit == u'\\') {
            at += 2;
            continue;
        }
        if (unit == u'{') {
            ++depth;
        } else if (unit == u'}') {
            --depth;
            if (depth == 0) {
                return at + 1;
            }
        }
        ++at;
    }
    return text.size();
}

}  // namespace

std::u16string extractRtfText(std::u16string_view text) {
    std::u16string out;
    // Unbalanced input may take the depth below zero; it is kept as it falls.
    long long depth = 0;
    std::size_t at = 0;
    const std::size_t size = text.size();
    // Fallback characters written after a \uN escape for readers without Unicode (\ucN).
    long long fallbackCount = 1;
    long long fallbackToSkip = 0;
    const auto append = [&](char16_t unit) {
        if (fallbackToSkip > 0) {
            --fallbackToSkip;
            return;
        }
        if (depth <= kRtfMaxTextDepth) {
            out.push_back(unit);
        }
    };
    while (at < size) {
        const char16_t unit = text[at];
        if (unit == u'{') {
            // An ignorable destination ("{\*\generator ...}" and the like) holds no body text.
            if (opensSkippedGroup(text, at)) {
                at = skipGroup(text, at);
                continue;
            }
            ++depth;
            ++at;
            continue;
        }
        if (unit == u'}') {
            --depth;
            ++at;
            continue;
        }
        if (unit != u'\\') {
            if (unit != u'\n' && unit != u'\r') {
                append(unit);
            }
            ++at;
            continue;
        }
        if (at + 1 >= size) {
            break;
        }
        const char16_t next = text[at + 1];
        if (next == u'\\' || next == u'{' || next == u'}') {
            if (fallbackToSkip > 0) {
                --fallbackToSkip;
            } else {
                out.push_back(next);
            }
            at += 2;
            continue;
        }
        if (next == u'\'') {
            // A byte of the document's code page, read as Windows-1252.
            const int high = at + 2 < size ? hexValue(text[at + 2]) : -1;
            const int low = at + 3 < size ? hexValue(text[at + 3]) : -1;
            if (high >= 0 && low >= 0) {
                append(windows1252Unit(static_cast<std::uint8_t>(high * 16 + low)));
                at += 4;
            } else {
                at += 2;
            }
            continue;
        }
        if (next == u'\n' || next == u'\r') {
            at += 2;
            continue;
        }
        const std::size_t wordStart = at + 1;
        std::size_t cursor = wordStart;
        while (cursor < size && isAsciiLetter(text[cursor])) {
            ++cursor;
        }
        const std::u16string_view word = text.substr(wordStart, cursor - wordStart);
        const std::size_t parameterStart = cursor;
        while (cursor < size && isParameterUnit(text[cursor])) {
            ++cursor;
        }
        const std::u16string_view parameter = text.substr(parameterStart, cursor - parameterStart);
        if (cursor < size && text[cursor] == u' ') {
            ++cursor;
        }
        if (word == u"u" && !parameter.empty()) {
            fallbackToSkip = 0;
            const long long value = parameterValue(parameter);
            append(static_cast<char16_t>(value < 0 ? value + 65536 : value));
            fallbackToSkip = fallbackCount;
        } else if (word == u"uc") {
            fallbackCount = std::clamp<long long>(parameterValue(parameter), 0, 8);
        } else if (word == u"par" || word == u"line") {
            fallbackToSkip = 0;
            append(u'\n');
        } else if (word == u"tab") {
            fallbackToSkip = 0;
            append(u'\t');
        } else if (word.empty() && next == u'*') {
            ++cursor;
        }
        at = cursor;
    }
    return std::u16string(trimUnits(out));
}

std::string extractRtfText(std::string_view text) { return regex::toUtf8(extractRtfText(regex::toUtf16(text))); }

}  // namespace quorvel::documents
