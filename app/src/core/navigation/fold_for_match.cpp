#include "core/navigation/fold_for_match.h"

#include "regex/utf16.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/locid.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

namespace quorvel::navigation {
namespace {

struct FoldEntry {
    char32_t from;
    std::u32string_view to;
};

// Letter variants and their base forms, applied after lower-casing.
constexpr FoldEntry kFoldTable[] = {
    {U'à', U"a"}, {U'á', U"a"}, {U'â', U"a"}, {U'ã', U"a"}, {U'ä', U"a"}, {U'å', U"a"}, {U'ā', U"a"},
    {U'ă', U"a"}, {U'ą', U"a"}, {U'ç', U"c"}, {U'ć', U"c"}, {U'ĉ', U"c"}, {U'ċ', U"c"}, {U'č', U"c"},
    {U'ď', U"d"}, {U'đ', U"d"}, {U'è', U"e"}, {U'é', U"e"}, {U'ê', U"e"}, {U'ë', U"e"}, {U'ē', U"e"},
    {U'ĕ', U"e"}, {U'ė', U"e"}, {U'ę', U"e"}, {U'ě', U"e"}, {U'ĝ', U"g"}, {U'ğ', U"g"}, {U'ġ', U"g"},
    {U'ģ', U"g"}, {U'ĥ', U"h"}, {U'ħ', U"h"}, {U'ì', U"i"}, {U'í', U"i"}, {U'î', U"i"}, {U'ï', U"i"},
    {U'ĩ', U"i"}, {U'ī', U"i"}, {U'ĭ', U"i"}, {U'į', U"i"}, {U'ı', U"i"}, {U'ĵ', U"j"}, {U'ķ', U"k"},
    {U'ĺ', U"l"}, {U'ļ', U"l"}, {U'ľ', U"l"}, {U'ŀ', U"l"}, {U'ł', U"l"}, {U'ñ', U"n"}, {U'ń', U"n"},
    {U'ņ', U"n"}, {U'ň', U"n"}, {U'ò', U"o"}, {U'ó', U"o"}, {U'ô', U"o"}, {U'õ', U"o"}, {U'ö', U"o"},
    {U'ø', U"o"}, {U'ō', U"o"}, {U'ŏ', U"o"}, {U'ő', U"o"}, {U'ŕ', U"r"}, {U'ŗ', U"r"}, {U'ř', U"r"},
    {U'ś', U"s"}, {U'ŝ', U"s"}, {U'ş', U"s"}, {U'š', U"s"}, {U'ș', U"s"}, {U'ţ', U"t"}, {U'ť', U"t"},
    {U'ŧ', U"t"}, {U'ț', U"t"}, {U'ù', U"u"}, {U'ú', U"u"}, {U'û', U"u"}, {U'ü', U"u"}, {U'ũ', U"u"},
    {U'ū', U"u"}, {U'ŭ', U"u"}, {U'ů', U"u"}, {U'ű', U"u"}, {U'ų', U"u"}, {U'ŵ', U"w"}, {U'ý', U"y"},
    {U'ÿ', U"y"}, {U'ŷ', U"y"}, {U'ź', U"z"}, {U'ż', U"z"}, {U'ž', U"z"}, {U'ß', U"ss"}, {U'æ', U"ae"},
    {U'œ', U"oe"}, {U'ё', U"е"}, {U'й', U"и"}, {U'أ', U"ا"}, {U'إ', U"ا"}, {U'آ', U"ا"}, {U'ٱ', U"ا"},
    {U'ى', U"ي"}, {U'ة', U"ه"}, {U'ؤ', U"و"}, {U'ئ', U"ي"}, {U'\u2019', U"'"}, {U'\u2018', U"'"},
};
static_assert(std::size(kFoldTable) == 104);

const FoldEntry* foldEntryFor(char32_t codePoint) {
    static const std::vector<FoldEntry> sorted = [] {
        std::vector<FoldEntry> entries(std::begin(kFoldTable), std::end(kFoldTable));
        std::sort(entries.begin(), entries.end(), [](const FoldEntry& a, const FoldEntry& b) { return a.from < b.from; });
        return entries;
    }();
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), codePoint,
                                        [](const FoldEntry& entry, char32_t c) { return entry.from < c; });
    return found != sorted.end() && found->from == codePoint ? &*found : nullptr;
}

bool droppedMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0x0640;
}

bool letterDigitOrMark(char32_t c) {
    const std::uint32_t mask = U_GET_GC_MASK(static_cast<UChar32>(c));
    return (mask & (U_GC_L_MASK | U_GC_N_MASK | U_GC_M_MASK)) != 0;
}


// Walks UTF-8 text code point by code point; invalid sequences give U+FFFD.
template <class F>
void forEachCodePoint(std::string_view text, F&& visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        visit(c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(c));
    }
}

}  // namespace

std::string foldForMatch(std::string_view text) {
    // Lower-casing is language-independent (root locale), as the folded text is compared across languages.
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string lowered;
    unicode.toUTF8String(lowered);

    std::u32string mapped;
    mapped.reserve(lowered.size());
    forEachCodePoint(lowered, [&](char32_t c) {
        if (const FoldEntry* entry = foldEntryFor(c)) {
            mapped.append(entry->to);
        } else if (droppedMark(c)) {
            // dropped
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            mapped.push_back(c - 0xFEE0);
        } else {
            mapped.push_back(c);
        }
    });

    std::string out;
    out.reserve(mapped.size());
    bool pendingBlank = false;
    for (char32_t c : mapped) {
        if (!letterDigitOrMark(c)) {
            pendingBlank = true;
            continue;
        }
        if (pendingBlank && !out.empty()) {
            out.push_back(' ');
        }
        pendingBlank = false;
        regex::appendUtf8(out, c);
    }
    return out;
}

bool isHangulCodePoint(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

bool isCjkCodePoint(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           isHangulCodePoint(c);
}

bool hasCjk(std::string_view text) {
    bool found = false;
    forEachCodePoint(text, [&](char32_t c) { found = found || isCjkCodePoint(c); });
    return found;
}

bool hasHangul(std::string_view text) {
    bool found = false;
    forEachCodePoint(text, [&](char32_t c) { found = found || isHangulCodePoint(c); });
    return found;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    forEachCodePoint(text, [&](char32_t c) { units += c > 0xFFFF ? 2 : 1; });
    return units;
}

}  // namespace quorvel::navigation
