#include "shared/assistant/inline_markdown.h"

#include <cstddef>
#include <cstdint>

namespace quorvel {
namespace {

bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// Decodes the code point starting at `pos`; malformed bytes count as themselves.
std::uint32_t codePointAt(std::string_view text, std::size_t pos, std::size_t* length) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t count = 1;
    std::uint32_t value = lead;
    if (lead >= 0xC0 && lead < 0xE0) {
        count = 2;
        value = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        count = 3;
        value = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        count = 4;
        value = lead & 0x07U;
    }
    if (count > 1) {
        if (pos + count > text.size()) {
            *length = 1;
            return lead;
        }
        for (std::size_t i = 1; i < count; ++i) {
            const auto next = static_cast<unsigned char>(text[pos + i]);
            if ((next & 0xC0U) != 0x80U) {
                *length = 1;
                return lead;
            }
            value = (value << 6U) | (next & 0x3FU);
        }
    }
    *length = count;
    return value;
}

bool isWhitespaceCodePoint(std::uint32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool whitespaceStartsAt(std::string_view text, std::size_t pos) {
    std::size_t length = 0;
    return isWhitespaceCodePoint(codePointAt(text, pos, &length));
}

// Whether the character that ends just before `end` is whitespace.
bool whitespaceEndsAt(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0U) == 0x80U) {
        --start;
    }
    std::size_t length = 0;
    const std::uint32_t c = codePointAt(text, start, &length);
    if (start + length != end) {
        return isWhitespaceCodePoint(static_cast<unsigned char>(text[end - 1]));
    }
    return isWhitespaceCodePoint(c);
}

std::string_view trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        std::size_t length = 0;
        if (!isWhitespaceCodePoint(codePointAt(text, begin, &length))) {
            break;
        }
        begin += length;
    }
    while (end > begin && whitespaceEndsAt(text, end)) {
        --end;
        while (end > begin && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
            --end;
        }
    }
    return text.substr(begin, end - begin);
}

bool isRule(std::string_view line) {
    char mark = 0;
    int count = 0;
    for (const char c : line) {
        if (isSpaceOrTab(c)) {
            continue;
        }
        if (c != '-' && c != '*' && c != '_') {
            return false;
        }
        if (mark != 0 && c != mark) {
            return false;
        }
        mark = c;
        ++count;
    }
    return count >= 3;
}

// The heading's trimmed text, or nothing when the line is not a heading.
std::optional<std::string_view> headingText(std::string_view line) {
    std::size_t hashes = 0;
    while (hashes < line.size() && line[hashes] == '#') {
        ++hashes;
    }
    if (hashes == 0 || hashes > 6) {
        return std::nullopt;
    }
    const std::string_view rest = line.substr(hashes);
    if (rest.size() < 2 || !isSpaceOrTab(rest[0])) {
        return std::nullopt;
    }
    std::size_t end = rest.size();
    while (end > 0 && isSpaceOrTab(rest[end - 1])) {
        --end;
    }
    const std::string_view body = rest.substr(0, end);
    std::size_t closeHashes = 0;
    while (closeHashes < body.size() && body[body.size() - 1 - closeHashes] == '#') {
        ++closeHashes;
    }
    std::size_t closeSpaces = 0;
    while (closeHashes + closeSpaces < body.size() && isSpaceOrTab(body[body.size() - 1 - closeHashes - closeSpaces])) {
        ++closeSpaces;
    }
    if (closeHashes > 0 && closeSpaces > 0) {
        const std::string_view before = body.substr(0, body.size() - closeHashes - closeSpaces);
        bool onlySpaces = true;
        for (const char c : before) {
            onlySpaces = onlySpaces && isSpaceOrTab(c);
        }
        // Leading blank, at least one text character, then a blank before the closing run.
        if (!onlySpaces || before.size() + closeSpaces >= 3) {
            return trimmed(before);
        }
    }
    return trimmed(body);
}

std::string normaliseLine(std::string_view line) {
    if (isRule(line)) {
        return {};
    }
    if (const auto heading = headingText(line)) {
        if (heading->empty() || heading->find("**") != std::string_view::npos) {
            return std::string(*heading);
        }
        return "**" + std::string(*heading) + "**";
    }
    std::size_t indent = 0;
    while (indent < line.size() && isSpaceOrTab(line[indent])) {
        ++indent;
    }
    if (indent + 1 < line.size() && (line[indent] == '*' || line[indent] == '+' || line[indent] == '-') &&
        isSpaceOrTab(line[indent + 1])) {
        std::size_t textStart = indent + 1;
        while (textStart < line.size() && isSpaceOrTab(line[textStart])) {
            ++textStart;
        }
        return std::string(line.substr(0, indent)) + "\xE2\x80\xA2 " + std::string(line.substr(textStart));
    }
    return std::string(line);
}

// Content after `open` markers at `start`, starting and ending with a non-blank character, on
// one line, as short as possible, closed by the same markers. Returns the content's end.
std::optional<std::size_t> closeEmphasis(std::string_view text, std::size_t start, std::size_t markers,
                                         bool allowAsterisks) {
    const std::size_t contentStart = start + markers;
    if (contentStart >= text.size() || text[contentStart] == '\n' || whitespaceStartsAt(text, contentStart) ||
        (!allowAsterisks && text[contentStart] == '*')) {
        return std::nullopt;
    }
    const std::string_view closing = std::string_view("***").substr(0, markers);
    for (std::size_t end = contentStart + 1; end + markers <= text.size(); ++end) {
        const char last = text[end - 1];
        if (last == '\n' || (!allowAsterisks && last == '*' && end - 1 > contentStart)) {
            return std::nullopt;
        }
        if (text.compare(end, markers, closing) == 0 && !whitespaceEndsAt(text, end) && (allowAsterisks || last != '*')) {
            return end;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> closeCode(std::string_view text, std::size_t start) {
    for (std::size_t end = start + 1; end < text.size(); ++end) {
        if (text[end] == '\n') {
            return std::nullopt;
        }
        if (text[end] == '`') {
            return end > start + 1 ? std::optional<std::size_t>(end) : std::nullopt;
        }
    }
    return std::nullopt;
}

struct InlineMatch {
    MarkdownSpanType type;
    std::size_t contentStart;
    std::size_t contentEnd;
    std::size_t matchEnd;
};

std::optional<InlineMatch> matchAt(std::string_view text, std::size_t pos) {
    if (text[pos] == '`') {
        if (const auto end = closeCode(text, pos)) {
            return InlineMatch{MarkdownSpanType::code, pos + 1, *end, *end + 1};
        }
        return std::nullopt;
    }
    if (text[pos] != '*') {
        return std::nullopt;
    }
    struct Kind {
        std::size_t markers;
        MarkdownSpanType type;
        bool allowAsterisks;
    };
    static constexpr Kind kinds[] = {{3, MarkdownSpanType::boldItalic, true},
                                     {2, MarkdownSpanType::bold, true},
                                     {1, MarkdownSpanType::italic, false}};
    for (const Kind& kind : kinds) {
        if (text.compare(pos, kind.markers, std::string_view("***").substr(0, kind.markers)) != 0) {
            continue;
        }
        if (const auto end = closeEmphasis(text, pos, kind.markers, kind.allowAsterisks)) {
            return InlineMatch{kind.type, pos + kind.markers, *end, *end + kind.markers};
        }
    }
    return std::nullopt;
}

}  // namespace

StyledTextSpan MarkdownSpan::toTextSpan(const TextStyle& base) const {
    StyledTextSpan span;
    span.text = text;
    span.style = base;
    switch (type) {
        case MarkdownSpanType::plain:
            break;
        case MarkdownSpanType::bold:
            span.style.weight = 700;
            break;
        case MarkdownSpanType::italic:
            span.italic = true;
            break;
        case MarkdownSpanType::boldItalic:
            span.style.weight = 700;
            span.italic = true;
            break;
        case MarkdownSpanType::code:
            span.style.family = "monospace";
            if (base.color) {
                span.background = withOpacity(*base.color, kCodeBackgroundOpacity);
            }
            span.style.size = base.size.value_or(kDefaultBaseSize) - 1.0;
            break;
    }
    return span;
}

std::string normaliseMarkdownBlocks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t lineStart = 0;
    while (true) {
        const std::size_t lineEnd = text.find('\n', lineStart);
        out += normaliseLine(text.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                                      : lineEnd - lineStart));
        if (lineEnd == std::string_view::npos) {
            break;
        }
        out += '\n';
        lineStart = lineEnd + 1;
    }
    return out;
}

std::vector<MarkdownSpan> splitInlineMarkdown(std::string_view text) {
    std::vector<MarkdownSpan> spans;
    std::size_t plainStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto match = matchAt(text, pos);
        if (!match) {
            ++pos;
            continue;
        }
        if (pos > plainStart) {
            spans.push_back(MarkdownSpan::plain(std::string(text.substr(plainStart, pos - plainStart))));
        }
        spans.push_back(
            {match->type, std::string(text.substr(match->contentStart, match->contentEnd - match->contentStart))});
        pos = match->matchEnd;
        plainStart = pos;
    }
    if (plainStart < text.size()) {
        spans.push_back(MarkdownSpan::plain(std::string(text.substr(plainStart))));
    }
    return spans;
}

StyledTextSpan parseInlineMarkdown(std::string_view text, const TextStyle& base) {
    StyledTextSpan root;
    for (const MarkdownSpan& span : splitInlineMarkdown(normaliseMarkdownBlocks(text))) {
        root.children.push_back(span.toTextSpan(base));
    }
    return root;
}

}  // namespace quorvel
