#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "regex/regex.h"

namespace quorvel {

// One compiled UI text template: the English template turned into an anchored pattern with one
// lazy group per "{}" slot, and the translation whose "{}" slots take the captured texts.
class UiTextTemplate {
public:
    // The slot marker of templates and translations.
    static constexpr std::string_view kSlot = "{}";

    // Throws regex::RegexError when the pattern does not compile (it always should: every
    // literal segment is escaped).
    UiTextTemplate(std::string_view english, std::string translation);

    const std::string& translation() const { return translation_; }
    // The English text before the first slot; empty when the template begins with a slot.
    const std::string& prefix() const { return prefix_; }
    // UTF-16 code units of the English template's literal segments.
    std::size_t literalLength() const { return literalLength_; }
    const regex::Regex& pattern() const { return pattern_; }

    // The translation with the captures of `text` in its slots, or nothing when the template
    // does not match the whole of `text` (or the match gives up on its budget). `text16` is
    // `text` in UTF-16.
    std::optional<std::string> apply(std::string_view text, std::u16string_view text16) const;

private:
    UiTextTemplate(const std::vector<std::string_view>& segments, std::string translation);

    std::string translation_;
    std::string prefix_;
    std::size_t literalLength_ = 0;
    regex::Regex pattern_;
};

// Compiles a language's templates (a template that fails to compile is left out) and sorts
// them by literalLength, largest first; equal lengths keep the data's order.
std::vector<UiTextTemplate> compileUiTextTemplates(std::span<const std::pair<std::string, std::string>> templates);

// The result of the first template of `sorted` that matches the whole text, if any.
std::optional<std::string> matchUiTextTemplates(std::span<const UiTextTemplate> sorted, std::string_view text);

}  // namespace quorvel
