#include "core/text/external_request.h"

#include <unicode/ubrk.h>

#include <memory>

#include "regex/utf16.h"
#include "text/white_space.h"

namespace quorvel::text {

namespace {

bool isStripped(char16_t unit) {
    return unit <= 0x08 || unit == 0x0B || unit == 0x0C || (unit >= 0x0E && unit <= 0x1F) ||
           (unit >= 0x7F && unit <= 0x9F) || unit == 0x061C || unit == 0x200B || unit == 0x200E ||
           unit == 0x200F || (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069) ||
           unit == 0xFEFF;
}

void trimEndBlanks(std::u16string& text) {
    while (!text.empty() && text.back() == u' ') {
        text.pop_back();
    }
}

struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

// Where the first `limit` grapheme clusters end, or none when the text has no more.
std::optional<std::size_t> endOfClusters(const std::u16string& text, std::size_t limit) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator(
        ubrk_open(UBRK_CHARACTER, "", text.data(), static_cast<int32_t>(text.size()), &status));
    if (U_FAILURE(status) || !iterator) {
        // Without break data, code points stand in for clusters.
        std::size_t count = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (!regex::isLowSurrogate(text[i]) && count++ == limit) {
                return i;
            }
        }
        return std::nullopt;
    }
    std::size_t count = 0;
    for (int32_t boundary = ubrk_next(iterator.get()); boundary != UBRK_DONE; boundary = ubrk_next(iterator.get())) {
        if (++count == limit) {
            const auto end = static_cast<std::size_t>(boundary);
            return end < text.size() ? std::optional<std::size_t>(end) : std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> cleanExternalRequest(std::optional<std::string_view> request) {
    if (!request) {
        return std::nullopt;
    }
    const std::u16string source = regex::toUtf16(*request);
    std::u16string cleaned;
    cleaned.reserve(source.size());
    bool pendingBlank = false;
    for (const char16_t unit : source) {
        if (isStripped(unit)) {
            continue;
        }
        if (isEcmaWhiteSpace(unit)) {
            pendingBlank = true;
            continue;
        }
        if (pendingBlank && !cleaned.empty()) {
            cleaned += u' ';
        }
        pendingBlank = false;
        cleaned += unit;
    }
    if (cleaned.empty()) {
        return std::nullopt;
    }
    if (const auto cut = endOfClusters(cleaned, kMaxExternalRequestCharacters)) {
        cleaned.resize(*cut);
        trimEndBlanks(cleaned);
    }
    return regex::toUtf8(cleaned);
}

}  // namespace quorvel::text
