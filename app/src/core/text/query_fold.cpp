#include "core/text/query_fold.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <memory>

#include "regex/utf16.h"

namespace quorvel::text {

namespace {

constexpr std::size_t kUnitCount = 0x10000;
using FoldTable = std::array<char16_t, kUnitCount>;

struct SameLengthRow {
    std::u16string_view characters;
    char16_t replacement;
};

// Later rows win where two rows give the same key.
constexpr std::array<SameLengthRow, 22> kSameLengthRows{{
    {u"àáâãäåāăą", u'a'},
    {u"ạảấầẩẫậắằẳẵặ", u'a'},
    {u"ẹẻẽếềểễệ", u'e'},
    {u"ịỉ", u'i'},
    {u"ọỏốồổỗộớờởỡợơ", u'o'},
    {u"ụủứừửữựư", u'u'},
    {u"ỳỵỷỹ", u'y'},
    {u"đ", u'd'},
    {u"çćĉċč", u'c'},
    {u"èéêëēĕėęě", u'e'},
    {u"ìíîïĩīĭįı", u'i'},
    {u"ñńņň", u'n'},
    {u"òóôõöøōŏő", u'o'},
    {u"ùúûüũūŭůűų", u'u'},
    {u"ýÿŷ", u'y'},
    {u"žźż", u'z'},
    {u"šśŝşß", u's'},
    {u"ł", u'l'},
    {u"ğ", u'g'},
    {u"\u2019\u2018", u'\''},
    {u"\u201E\u201C\u201D\u00AB\u00BB", u'"'},
    {u"\u00A0\u202F", u' '},
}};

// The full case mapping of one unit, when it is itself exactly one unit.
bool singleUnitMapping(char16_t unit, bool upper, char16_t& mapped) {
    UChar source[1] = {unit};
    UChar target[4] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = upper ? u_strToUpper(target, 4, source, 1, "", &status)
                                 : u_strToLower(target, 4, source, 1, "", &status);
    if (U_FAILURE(status) || length != 1) {
        return false;
    }
    mapped = target[0];
    return true;
}

std::unique_ptr<FoldTable> buildSameLengthTable() {
    auto table = std::make_unique<FoldTable>();
    for (std::size_t i = 0; i < kUnitCount; ++i) {
        const auto unit = static_cast<char16_t>(i);
        char16_t lower = unit;
        (*table)[i] = singleUnitMapping(unit, false, lower) ? lower : unit;
    }
    for (const SameLengthRow& row : kSameLengthRows) {
        for (const char16_t character : row.characters) {
            (*table)[character] = row.replacement;
            char16_t upper = character;
            if (singleUnitMapping(character, true, upper)) {
                (*table)[upper] = row.replacement;
            }
        }
    }
    return table;
}

// Process-wide, built on first use and never changed.
const FoldTable& sameLengthTable() {
    static const std::unique_ptr<FoldTable> table = buildSameLengthTable();
    return *table;
}

char16_t unifyForQuery(char16_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) {
        return static_cast<char16_t>(c - 0xFEE0);
    }
    if (c >= 0x0660 && c <= 0x0669) {
        return static_cast<char16_t>(u'0' + (c - 0x0660));
    }
    if (c >= 0x06F0 && c <= 0x06F9) {
        return static_cast<char16_t>(u'0' + (c - 0x06F0));
    }
    if (c >= 0x0966 && c <= 0x096F) {
        return static_cast<char16_t>(u'0' + (c - 0x0966));
    }
    if (c >= 0x0E50 && c <= 0x0E59) {
        return static_cast<char16_t>(u'0' + (c - 0x0E50));
    }
    switch (c) {
        case 0x3000:
            return u' ';
        case 0x060C:
        case 0x066C:
            return u',';
        case 0x061F:
            return u'?';
        case 0x066B:
            return u'.';
        case 0x0622:
        case 0x0623:
        case 0x0625:
        case 0x0671:
            return 0x0627;
        case 0x0649:
        case 0x06CC:
            return 0x064A;
        case 0x06A9:
            return 0x0643;
        case 0x0130:
            return u'i';
        case 0x0401:
        case 0x0451:
            return 0x0435;
        default:
            return c;
    }
}

std::unique_ptr<FoldTable> buildQueryTable() {
    const FoldTable& sameLength = sameLengthTable();
    auto table = std::make_unique<FoldTable>();
    for (std::size_t i = 0; i < kUnitCount; ++i) {
        (*table)[i] = sameLength[unifyForQuery(static_cast<char16_t>(i))];
    }
    return table;
}

const FoldTable& queryTable() {
    static const std::unique_ptr<FoldTable> table = buildQueryTable();
    return *table;
}

std::u16string mapUnits(std::u16string_view text, const FoldTable& table) {
    std::u16string out(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = table[text[i]];
    }
    return out;
}

}  // namespace

std::u16string foldSameLength(std::u16string_view text) {
    return mapUnits(text, sameLengthTable());
}

std::string foldSameLength(std::string_view text) {
    return regex::toUtf8(foldSameLength(std::u16string_view(regex::toUtf16(text))));
}

std::u16string foldQueryText(std::u16string_view text) {
    return mapUnits(text, queryTable());
}

std::string foldQueryText(std::string_view text) {
    return regex::toUtf8(foldQueryText(std::u16string_view(regex::toUtf16(text))));
}

std::u16string foldQueryPattern(std::u16string_view pattern) {
    const FoldTable& table = queryTable();
    std::u16string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != u'\\' || i + 1 == pattern.size()) {
            out += table[pattern[i]];
            ++i;
            continue;
        }
        const char16_t next = pattern[i + 1];
        std::size_t end = i + 2;
        if ((next == u'p' || next == u'P') && end < pattern.size() && pattern[end] == u'{') {
            const std::size_t close = pattern.find(u'}', end);
            end = close == std::u16string_view::npos ? pattern.size() : close + 1;
        } else if (next == u'u') {
            end = std::min(i + 6, pattern.size());
        }
        out.append(pattern.substr(i, end - i));
        i = end;
    }
    return out;
}

std::string foldQueryPattern(std::string_view pattern) {
    return regex::toUtf8(foldQueryPattern(std::u16string_view(regex::toUtf16(pattern))));
}

}  // namespace quorvel::text
