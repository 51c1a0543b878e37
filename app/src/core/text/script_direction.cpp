#include "core/text/script_direction.h"

#include "regex/utf16.h"

namespace quorvel::text {

std::string_view toString(TextDirection direction) {
    return direction == TextDirection::rtl ? "TextDirection.rtl" : "TextDirection.ltr";
}

std::optional<TextDirection> ScriptDirection::ofCodePoint(char32_t c) {
    constexpr auto ltr = TextDirection::ltr;
    constexpr auto rtl = TextDirection::rtl;
    if (c < 0x0590) {
        if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x00C0 && c != 0x00D7 && c != 0x00F7)) {
            return ltr;
        }
        return std::nullopt;
    }
    if (c <= 0x08FF) {
        if ((c >= 0x0600 && c <= 0x0605) || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) {
            return std::nullopt;
        }
        return rtl;
    }
    if ((c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) {
        return rtl;
    }
    if (c >= 0x2000 && c <= 0x2BFF) {
        return std::nullopt;
    }
    if ((c >= 0x0900 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF)) {
        return ltr;
    }
    if ((c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF)) {
        return rtl;
    }
    if ((c >= 0x1F000 && c <= 0x1FBFF) || c < 0x10000) {
        return std::nullopt;
    }
    return ltr;
}

std::optional<TextDirection> ScriptDirection::of(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        if (regex::isHighSurrogate(text[i]) && i + 1 < text.size() && regex::isLowSurrogate(text[i + 1])) {
            codePoint = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) +
                        (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        }
        if (const auto direction = ofCodePoint(codePoint)) {
            return direction;
        }
    }
    return std::nullopt;
}

std::optional<TextDirection> ScriptDirection::of(std::string_view text) {
    return of(std::u16string_view(regex::toUtf16(text)));
}

TextDirection ScriptDirection::resolve(std::u16string_view text, TextDirection fallback) {
    return of(text).value_or(fallback);
}

TextDirection ScriptDirection::resolve(std::string_view text, TextDirection fallback) {
    return of(text).value_or(fallback);
}

}  // namespace quorvel::text
