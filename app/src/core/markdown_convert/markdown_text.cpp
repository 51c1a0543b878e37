#include "core/markdown_convert/markdown_text.h"

#include "core/markdown_convert/unicode_text.h"

namespace quorvel::markdown_convert {

std::string escapeMarkdown(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (kMarkdownSpecials.find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string markdownDestination(std::string_view target) {
    std::string out = "<";
    for (const char c : target) {
        switch (c) {
            case '\r':
            case '\n':
            case '\t':
                break;
            case '\\':
                out += "%5C";
                break;
            case '<':
                out += "%3C";
                break;
            case '>':
                out += "%3E";
                break;
            case '|':
                out += "%7C";
                break;
            default:
                out += c;
        }
    }
    out += '>';
    return out;
}

std::string guardLineStart(std::string_view line) {
    if (line.empty()) {
        return std::string(line);
    }
    const char first = line.front();
    if (first == '#' || first == '-' || first == '+' || first == '=') {
        return "\\" + std::string(line);
    }
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
        ++digits;
    }
    if (digits > 0 && digits < line.size() && (line[digits] == '.' || line[digits] == ')')) {
        std::string out(line.substr(0, digits));
        out += '\\';
        out += line.substr(digits);
        return out;
    }
    return std::string(line);
}

std::string tidyMarkdown(std::string_view markdown) {
    // Collapse line feed runs first, then drop blanks before each line feed.
    std::string collapsed;
    collapsed.reserve(markdown.size());
    std::size_t feeds = 0;
    for (const char c : markdown) {
        if (c == '\n') {
            if (++feeds <= 2) {
                collapsed += c;
            }
            continue;
        }
        feeds = 0;
        collapsed += c;
    }
    std::string out;
    out.reserve(collapsed.size());
    for (const char c : collapsed) {
        if (c == '\n') {
            while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) {
                out.pop_back();
            }
        }
        out += c;
    }
    return std::string(trim(out));
}

}  // namespace quorvel::markdown_convert
