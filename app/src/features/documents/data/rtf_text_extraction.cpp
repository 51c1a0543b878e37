#include "features/documents/data/rtf_text_extraction.h"

#include "features/documents/data/plain_text_units.h"
#include "regex/utf16.h"

namespace quorvel::documents {

namespace {

bool isAsciiLetter(char16_t unit) { return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'); }
bool isParameterUnit(char16_t unit) { return unit == u'-' || (unit >= u'0' && unit <= u'9'); }

}  // namespace

std::u16string extractRtfText(std::u16string_view text) {
    std::u16string out;
    // Unbalanced input may take the depth below zero; it is kept as it falls.
    long long depth = 0;
    std::size_t at = 0;
    const std::size_t size = text.size();
    while (at < size) {
        const char16_t unit = text[at];
        if (unit == u'{') {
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
            if (depth <= kRtfMaxTextDepth) {
                out.push_back(unit);
            }
            ++at;
            continue;
        }
        if (at + 1 >= size) {
            break;
        }
        const char16_t next = text[at + 1];
        if (next == u'\\' || next == u'{' || next == u'}') {
            out.push_back(next);
            at += 2;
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
        while (cursor < size && isParameterUnit(text[cursor])) {
            ++cursor;
        }
        if (cursor < size && text[cursor] == u' ') {
            ++cursor;
        }
        if (word == u"par" || word == u"line") {
            out.push_back(u'\n');
        } else if (word == u"tab") {
            out.push_back(u'\t');
        }
        at = cursor;
    }
    return std::u16string(trimUnits(out));
}

std::string extractRtfText(std::string_view text) { return regex::toUtf8(extractRtfText(regex::toUtf16(text))); }

}  // namespace quorvel::documents
