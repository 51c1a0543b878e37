#pragma once

#include <optional>
#include <string_view>

namespace quorvel::text {

// Reading direction of a text, as the UI toolkit names it.
enum class TextDirection { ltr, rtl };

// "TextDirection.ltr" or "TextDirection.rtl".
std::string_view toString(TextDirection direction);

// Decides whether a text reads left to right or right to left from its first code point
// with a strong direction (Latin, Greek, Cyrillic, CJK and other scripts from U+0900 read
// left to right; Hebrew, Arabic, Syriac, Thaana, NKo and their presentation forms right
// to left). Digits, punctuation, symbols, emoji and full-width forms are neutral.
class ScriptDirection {
public:
    ScriptDirection() = delete;

    // None when no code point of the text has a strong direction. Surrogate pairs count
    // as one code point; a lone surrogate is neutral.
    static std::optional<TextDirection> of(std::u16string_view text);
    static std::optional<TextDirection> of(std::string_view text);

    // `of` the text, or the fallback when it has no strong direction.
    static TextDirection resolve(std::u16string_view text, TextDirection fallback = TextDirection::ltr);
    static TextDirection resolve(std::string_view text, TextDirection fallback = TextDirection::ltr);

    // The strong direction of one code point, or none for a neutral one.
    static std::optional<TextDirection> ofCodePoint(char32_t codePoint);
};

}  // namespace quorvel::text
