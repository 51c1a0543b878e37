#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

enum class UiTextAlign { left, right, center, justify, start, end };
enum class UiTextOverflow { clip, fade, ellipsis, visible };

// A text element written in English in the code and shown in the user's language: `text` is
// the English source string; the other fields are presentation details that the widget layer
// applies unchanged. Most are built once, as constants.
struct UiText {
    std::string text;
    std::optional<std::string> key;    // element identity
    std::optional<std::string> style;  // name of a text style of the design tokens
    std::optional<UiTextAlign> textAlign;
    std::optional<bool> softWrap;
    std::optional<UiTextOverflow> overflow;
    std::optional<int> maxLines;
    std::optional<std::string> semanticsLabel;  // read by screen readers in place of the text

    // The string to show under the language in force where the element stands ("en" where no
    // language is set).
    std::string resolvedText(std::string_view languageCode) const;
};

// The translation of an inline English text into `languageCode`, through the process-wide
// tables (UiTextTranslations::translate).
std::string uiText(std::string_view text, std::string_view languageCode);

// upperCaseFor(uiText(text, languageCode), languageCode).
std::string uiTextUpper(std::string_view text, std::string_view languageCode);

}  // namespace quorvel
