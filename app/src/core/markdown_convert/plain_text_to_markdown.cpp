#include "core/markdown_convert/plain_text_to_markdown.h"

#include <optional>
#include <vector>

#include "core/markdown_convert/markdown_text.h"
#include "core/markdown_convert/unicode_text.h"

namespace quorvel::markdown_convert {
namespace {

// Characters that end an address.
bool endsAddress(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '<' || c == '>' || c == '"' || c == '\'';
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isLocalPartChar(char c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}
bool isDomainChar(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '.' || c == '-'; }

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// A web or mailto address at `at`: the prefix, then at least one character up to an address end.
std::optional<std::size_t> prefixedAddressEnd(std::string_view line, std::size_t at) {
    static constexpr std::string_view kPrefixes[] = {"http://", "https://", "www.", "mailto:"};
    for (const std::string_view prefix : kPrefixes) {
        if (!startsWithNoCase(line, at, prefix)) {
            continue;
        }
        std::size_t end = at + prefix.size();
        while (end < line.size() && !endsAddress(line[end])) {
            ++end;
        }
        if (end > at + prefix.size()) {
            return end;
        }
    }
    return std::nullopt;
}

// The end of an e-mail address whose domain starts at `domain`: the longest domain that ends with
// a dot and two or more letters, or nothing.
std::optional<std::size_t> domainEnd(std::string_view line, std::size_t domain) {
    std::size_t runEnd = domain;
    while (runEnd < line.size() && isDomainChar(line[runEnd])) {
        ++runEnd;
    }
    for (std::size_t dot = runEnd; dot-- > domain + 1;) {
        if (line[dot] != '.') {
            continue;
        }
        std::size_t end = dot + 1;
        while (end < line.size() && isAsciiLetter(line[end])) {
            ++end;
        }
        if (end - dot - 1 >= 2) {
            return end;
        }
    }
    return std::nullopt;
}

struct Candidate {
    std::size_t start;
    std::size_t end;
};

// The next link candidate from `from`, leftmost first.
std::optional<Candidate> nextCandidate(std::string_view line, std::size_t from) {
    // Every start inside one run of local-part characters reaches the same "@" and domain, so
    // each run is measured once.
    std::size_t localRunEnd = 0;
    std::optional<std::size_t> runAddressEnd;
    for (std::size_t at = from; at < line.size(); ++at) {
        if (auto end = prefixedAddressEnd(line, at)) {
            return Candidate{at, *end};
        }
        if (!isLocalPartChar(line[at])) {
            continue;
        }
        if (localRunEnd <= at) {
            localRunEnd = at;
            while (localRunEnd < line.size() && isLocalPartChar(line[localRunEnd])) {
                ++localRunEnd;
            }
            runAddressEnd.reset();
            if (localRunEnd < line.size() && line[localRunEnd] == '@') {
                runAddressEnd = domainEnd(line, localRunEnd + 1);
            }
        }
        if (runAddressEnd) {
            return Candidate{at, *runAddressEnd};
        }
    }
    return std::nullopt;
}

std::string linkLabel(std::string_view candidate) {
    std::string label;
    for (const char c : escapeMarkdown(candidate)) {
        if (c == ':' || c == '@') {
            label += '\\';
        }
        label += c;
    }
    return label;
}

std::string linkTarget(std::string_view candidate) {
    if (startsWithNoCase(candidate, 0, "www.")) {
        return "https://" + std::string(candidate);
    }
    if (candidate.find('@') != std::string_view::npos && candidate.find(':') == std::string_view::npos) {
        return "mailto:" + std::string(candidate);
    }
    return std::string(candidate);
}

// Up to three spaces, ">" and one optional space, when the text starts with them.
std::optional<std::size_t> quoteMarkerLength(std::string_view text) {
    std::size_t at = 0;
    while (at < 3 && at < text.size() && text[at] == ' ') {
        ++at;
    }
    if (at >= text.size() || text[at] != '>') {
        return std::nullopt;
    }
    ++at;
    if (at < text.size() && text[at] == ' ') {
        ++at;
    }
    return at;
}

}  // namespace

std::string linkify(std::string_view line) {
    static constexpr std::string_view kTrailing = ".,;:!?)]";
    std::string out;
    std::size_t at = 0;
    while (auto candidate = nextCandidate(line, at)) {
        std::size_t end = candidate->end;
        while (end > candidate->start && kTrailing.find(line[end - 1]) != std::string_view::npos) {
            --end;
        }
        out += escapeMarkdown(line.substr(at, candidate->start - at));
        const std::string_view address = line.substr(candidate->start, end - candidate->start);
        if (address.empty()) {
            out += escapeMarkdown(line.substr(candidate->start, candidate->end - candidate->start));
        } else {
            out += '[';
            out += linkLabel(address);
            out += "](";
            out += markdownDestination(linkTarget(address));
            out += ')';
            out += escapeMarkdown(line.substr(end, candidate->end - end));
        }
        at = candidate->end;
    }
    out += escapeMarkdown(line.substr(at));
    return out;
}

std::string plainTextToMarkdown(std::string_view text) {
    std::string normalized;
    normalized.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            normalized += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            normalized += text[i];
        }
    }
    const std::string clean = sanitizeUtf8(normalized);

    std::string out;
    bool atParagraphStart = true;
    std::size_t previousDepth = 0;
    std::size_t lineStart = 0;
    while (lineStart <= clean.size()) {
        std::size_t lineEnd = clean.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = clean.size();
        }
        std::string_view content = trimEnd(std::string_view(clean).substr(lineStart, lineEnd - lineStart));
        std::size_t depth = 0;
        while (auto marker = quoteMarkerLength(content)) {
            content.remove_prefix(*marker);
            ++depth;
        }
        content = trimStart(content);

        if (content.empty() || depth != previousDepth) {
            if (!atParagraphStart) {
                out += "\n\n";
            }
            if (content.empty()) {
                atParagraphStart = true;
            }
        } else if (!atParagraphStart) {
            out += "\\\n";
        }
        if (!content.empty()) {
            for (std::size_t level = 0; level < depth; ++level) {
                out += "> ";
            }
            out += guardLineStart(linkify(content));
            atParagraphStart = false;
        }
        previousDepth = depth;
        lineStart = lineEnd + 1;
    }
    return tidyMarkdown(out);
}

}  // namespace quorvel::markdown_convert
