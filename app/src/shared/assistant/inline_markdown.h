#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/styles/argb.h"
#include "shared/styles/text_style.h"

namespace quorvel {

enum class MarkdownSpanType { plain, bold, italic, boldItalic, code };

// A styled run of text; the root span of a parsed answer has no text of its own, only children.
struct StyledTextSpan {
    std::string text;
    TextStyle style;
    bool italic = false;
    std::optional<Argb> background;
    std::vector<StyledTextSpan> children;

    friend bool operator==(const StyledTextSpan&, const StyledTextSpan&) = default;
};

// One run of an answer's inline markdown, its markers removed.
struct MarkdownSpan {
    // Size assumed for inline code when the base style has none.
    static constexpr double kDefaultBaseSize = 14.0;
    static constexpr double kCodeBackgroundOpacity = 0.08;

    MarkdownSpanType type = MarkdownSpanType::plain;
    std::string text;

    static MarkdownSpan plain(std::string text) { return {MarkdownSpanType::plain, std::move(text)}; }
    [[nodiscard]] StyledTextSpan toTextSpan(const TextStyle& base) const;

    friend bool operator==(const MarkdownSpan&, const MarkdownSpan&) = default;
};

// Drops horizontal rules, turns heading lines into "**title**" and list markers into "• ".
std::string normaliseMarkdownBlocks(std::string_view text);

// The spans of already normalised text: bold italic, bold, italic and code, no nesting.
std::vector<MarkdownSpan> splitInlineMarkdown(std::string_view text);

// Block normalisation, then the inline spans, styled from `base`, as children of one root span.
StyledTextSpan parseInlineMarkdown(std::string_view text, const TextStyle& base);

}  // namespace quorvel
