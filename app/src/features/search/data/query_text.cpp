#include "features/search/data/query_text.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "regex/utf16.h"
#include "text/white_space.h"

namespace quorvel::search::query_text {
namespace {

char16_t lowerUnit(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

bool isWhiteSpace(char16_t unit) { return text::isEcmaWhiteSpace(unit); }

}  // namespace

std::u16string lower(std::u16string_view text) {
    icu::UnicodeString unicode(text.data(), static_cast<int32_t>(text.size()));
    unicode.toLower(icu::Locale::getRoot());
    return std::u16string(unicode.getBuffer(), static_cast<std::size_t>(unicode.length()));
}

std::string lower(std::string_view utf8Text) { return utf8(lower(utf16(utf8Text))); }

std::u16string_view trim(std::u16string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isWhiteSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isWhiteSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::u16string> splitOnWhiteSpace(std::u16string_view text) {
    std::vector<std::u16string> words;
    std::size_t index = 0;
    while (index < text.size()) {
        while (index < text.size() && isWhiteSpace(text[index])) {
            ++index;
        }
        const std::size_t start = index;
        while (index < text.size() && !isWhiteSpace(text[index])) {
            ++index;
        }
        if (index > start) {
            words.emplace_back(text.substr(start, index - start));
        }
    }
    return words;
}

bool contains(std::u16string_view text, std::u16string_view needle) {
    return !needle.empty() && text.find(needle) != std::u16string_view::npos;
}

std::size_t findIgnoringCase(std::u16string_view text, std::u16string_view needle, std::size_t from) {
    if (needle.empty() || needle.size() > text.size()) {
        return std::u16string_view::npos;
    }
    for (std::size_t start = from; start + needle.size() <= text.size(); ++start) {
        std::size_t matched = 0;
        while (matched < needle.size() && lowerUnit(text[start + matched]) == lowerUnit(needle[matched])) {
            ++matched;
        }
        if (matched == needle.size()) {
            return start;
        }
    }
    return std::u16string_view::npos;
}

void replaceFirstWithBlank(std::u16string& text, std::u16string_view needle) {
    const std::size_t at = findIgnoringCase(text, needle);
    if (at != std::u16string::npos) {
        text.replace(at, needle.size(), u" ");
    }
}

void replaceAllWithBlank(std::u16string& text, std::u16string_view needle) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = findIgnoringCase(text, needle, from);
        if (at == std::u16string::npos) {
            return;
        }
        text.replace(at, needle.size(), u" ");
        from = at + 1;
    }
}

std::u16string utf16(std::string_view utf8Text) { return regex::toUtf16(utf8Text); }

std::string utf8(std::u16string_view utf16Text) { return regex::toUtf8(utf16Text); }

}  // namespace quorvel::search::query_text
