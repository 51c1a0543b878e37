#include "shared/localization/upper_case.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>

#include "text/white_space.h"

namespace quorvel {

namespace {

constexpr char16_t kCapitalDottedI = 0x0130;
constexpr char16_t kSmallDotlessI = 0x0131;

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The code point at `pos` as U8_NEXT reads it (malformed bytes give a negative value).
UChar32 nextCodePoint(std::string_view text, std::size_t& pos) {
    UChar32 c = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    auto index = static_cast<std::int32_t>(pos);
    U8_NEXT(text.data(), index, length, c);
    pos = static_cast<std::size_t>(index);
    return c;
}

bool isTrimmed(UChar32 c) { return c >= 0 && c <= 0xFFFF && text::isUnicodeWhiteSpace(static_cast<char16_t>(c)); }

}  // namespace

std::string upperCaseFor(std::string_view text, std::optional<std::string_view> languageCode) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    if (languageCode == "tr" || languageCode == "az") {
        unicode.findAndReplace(icu::UnicodeString(u'i'), icu::UnicodeString(kCapitalDottedI));
        unicode.findAndReplace(icu::UnicodeString(kSmallDotlessI), icu::UnicodeString(u'I'));
    }
    unicode.toUpper(icu::Locale::getRoot());
    return toUtf8(unicode);
}

std::string upperCase(std::string_view text) { return upperCaseFor(text, std::nullopt); }

std::string_view trimUnicodeWhiteSpace(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t next = start;
        if (!isTrimmed(nextCodePoint(text, next))) {
            break;
        }
        start = next;
    }
    std::size_t end = start;
    std::size_t pos = start;
    while (pos < text.size()) {
        const UChar32 c = nextCodePoint(text, pos);
        if (!isTrimmed(c)) {
            end = pos;
        }
    }
    return text.substr(start, end - start);
}

}  // namespace quorvel
