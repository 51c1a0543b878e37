#include "features/search/data/keyword_tokens.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <string_view>
#include <unordered_set>

#include "core/document_keys/document_text_cipher.h"
#include "text/white_space.h"

namespace quorvel::search {
namespace {

icu::UnicodeString lowerCase(icu::UnicodeString text) {
    text.toLower(icu::Locale::getRoot());
    return text;
}

icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool isSeparator(UChar32 c) {
    switch (c) {
        case '-': case '_': case '/': case '.': case ',': case ';': case ':': case '!': case '?':
        case '(': case ')': case '[': case ']': case '{': case '}':
            return true;
        default:
            return c >= 0 && text::isEcmaWhiteSpace(static_cast<char32_t>(c));
    }
}

// Trims Unicode white space (a segment may still carry U+0085, which does not split).
icu::UnicodeString trimmed(const icu::UnicodeString& text) {
    int32_t begin = 0;
    int32_t end = text.length();
    while (begin < end) {
        const UChar32 c = text.char32At(begin);
        if (c < 0 || !text::isUnicodeWhiteSpace(static_cast<char32_t>(c))) {
            break;
        }
        begin += U16_LENGTH(c);
    }
    while (end > begin) {
        const UChar32 c = text.char32At(end - 1);
        if (c < 0 || !text::isUnicodeWhiteSpace(static_cast<char32_t>(c))) {
            break;
        }
        end -= U16_LENGTH(c);
    }
    return icu::UnicodeString(text, begin, end - begin);
}

void appendWords(const icu::UnicodeString& lowered, std::vector<std::string>& out) {
    int32_t segmentStart = 0;
    const int32_t length = lowered.length();
    auto flush = [&](int32_t segmentEnd) {
        if (segmentEnd > segmentStart) {
            const icu::UnicodeString segment = trimmed(icu::UnicodeString(lowered, segmentStart, segmentEnd - segmentStart));
            if (static_cast<std::size_t>(segment.length()) >= KeywordTokens::kMinWordUnits) {
                out.push_back(toUtf8(segment));
            }
        }
    };
    int32_t at = 0;
    while (at < length) {
        const UChar32 c = lowered.char32At(at);
        const int32_t width = (c >= 0x10000) ? 2 : 1;
        if (isSeparator(c)) {
            flush(at);
            segmentStart = at + width;
        }
        at += width;
    }
    flush(length);
}

}  // namespace

std::vector<std::string> KeywordTokens::splitWords(std::string_view text) {
    std::vector<std::string> words;
    appendWords(lowerCase(fromUtf8(text)), words);
    return words;
}

std::vector<std::string> KeywordTokens::documentWords(const documents::Document& document) {
    std::vector<std::string> words;
    std::unordered_set<std::string> seen;
    auto feed = [&](const icu::UnicodeString& text) {
        if (text.isEmpty()) {
            return;
        }
        std::vector<std::string> segments;
        appendWords(lowerCase(text), segments);
        for (std::string& segment : segments) {
            if (seen.insert(segment).second) {
                words.push_back(std::move(segment));
            }
        }
    };
    feed(fromUtf8(document.title));
    if (document.category) {
        feed(fromUtf8(*document.category));
    }
    if (document.rawText) {
        const icu::UnicodeString text = fromUtf8(*document.rawText);
        feed(text.length() > static_cast<int32_t>(kMaxRawTextUnits)
                 ? icu::UnicodeString(text, 0, static_cast<int32_t>(kMaxRawTextUnits))
                 : text);
    }
    for (const std::string& tag : document.tags) {
        feed(fromUtf8(tag));
    }
    if (words.size() > kMaxWords) {
        words.resize(kMaxWords);
    }
    return words;
}

bool KeywordTokens::isBlank(std::string_view text) { return trimmed(fromUtf8(text)).isEmpty(); }

std::optional<std::string> KeywordTokens::indexToken(std::string_view word, const DocumentKey* indexKey) {
    const icu::UnicodeString normalized = trimmed(lowerCase(fromUtf8(word)));
    if (normalized.isEmpty()) {
        return std::nullopt;
    }
    const std::string lowered = toUtf8(normalized);
    if (indexKey == nullptr) {
        return lowered;
    }
    return DocumentTextCipher::blindToken(lowered, *indexKey);
}

}  // namespace quorvel::search
