#include "shared/localization/ui_text_template.h"

#include <algorithm>

#include "regex/utf16.h"

namespace quorvel {

namespace {

// ECMAScript syntax characters; everything else stands for itself in a pattern.
constexpr std::string_view kMetacharacters = "\\^$.*+?()[]{}|/";

std::string escapePattern(std::string_view literal) {
    std::string out;
    out.reserve(literal.size());
    for (const char c : literal) {
        if (kMetacharacters.find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::vector<std::string_view> literalSegments(std::string_view english) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (true) {
        const std::size_t slot = english.find(UiTextTemplate::kSlot, start);
        if (slot == std::string_view::npos) {
            segments.push_back(english.substr(start));
            return segments;
        }
        segments.push_back(english.substr(start, slot - start));
        start = slot + UiTextTemplate::kSlot.size();
    }
}

std::string patternFor(const std::vector<std::string_view>& segments) {
    std::string pattern = "^";
    for (std::size_t i = 0; i < segments.size(); ++i) {
        pattern += escapePattern(segments[i]);
        if (i + 1 < segments.size()) {
            pattern += "(.*?)";
        }
    }
    pattern += "$";
    return pattern;
}

std::size_t totalLength(const std::vector<std::string_view>& segments) {
    std::size_t length = 0;
    for (const std::string_view segment : segments) {
        length += regex::utf16Length(segment);
    }
    return length;
}

// Case-sensitive, "." across line breaks, code units rather than code points.
constexpr regex::RegexFlags kTemplateFlags{
    .caseInsensitive = false, .unicode = false, .multiline = false, .dotAll = true};

}  // namespace

UiTextTemplate::UiTextTemplate(std::string_view english, std::string translation)
    : UiTextTemplate(literalSegments(english), std::move(translation)) {}

UiTextTemplate::UiTextTemplate(const std::vector<std::string_view>& segments, std::string translation)
    : translation_(std::move(translation)),
      prefix_(segments.front()),
      literalLength_(totalLength(segments)),
      pattern_(patternFor(segments), kTemplateFlags) {}

std::optional<std::string> UiTextTemplate::apply(std::string_view text, std::u16string_view text16) const {
    if (!prefix_.empty() && !text.starts_with(prefix_)) {
        return std::nullopt;
    }
    std::optional<regex::RegexMatch> match;
    try {
        match = pattern_.firstMatch(text16);
    } catch (const regex::RegexLimitError&) {
        // A text that makes the lazy groups backtrack past the budget is left untranslated.
        return std::nullopt;
    }
    if (!match) {
        return std::nullopt;
    }
    // Each capture goes into the next slot after the previous insertion, so a captured text
    // that itself holds "{}" stays as it is. A translation with fewer slots drops the extra
    // captures; one with more keeps the surplus "{}".
    std::string result = translation_;
    std::size_t from = 0;
    for (std::size_t group = 1; group < match->groupCount(); ++group) {
        const std::size_t slot = result.find(kSlot, from);
        if (slot == std::string::npos) {
            break;
        }
        const std::string capture = match->hasGroup(group) ? match->group(group) : std::string();
        result.replace(slot, kSlot.size(), capture);
        from = slot + capture.size();
    }
    return result;
}

std::vector<UiTextTemplate> compileUiTextTemplates(std::span<const std::pair<std::string, std::string>> templates) {
    std::vector<UiTextTemplate> compiled;
    compiled.reserve(templates.size());
    for (const auto& [english, translation] : templates) {
        try {
            compiled.emplace_back(english, translation);
        } catch (const regex::RegexError&) {
            // Unreachable with escaped segments; a broken row must not cost the language its other
            // templates.
        }
    }
    std::stable_sort(compiled.begin(), compiled.end(), [](const UiTextTemplate& a, const UiTextTemplate& b) {
        return a.literalLength() > b.literalLength();
    });
    return compiled;
}

std::optional<std::string> matchUiTextTemplates(std::span<const UiTextTemplate> sorted, std::string_view text) {
    std::optional<std::u16string> text16;
    for (const UiTextTemplate& candidate : sorted) {
        if (!candidate.prefix().empty() && !text.starts_with(candidate.prefix())) {
            continue;
        }
        if (!text16) {
            text16 = regex::toUtf16(text);
        }
        if (std::optional<std::string> result = candidate.apply(text, *text16)) {
            return result;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel
