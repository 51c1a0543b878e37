#include "core/markdown_convert/html_to_markdown.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/markdown_convert/data_image_uri.h"
#include "core/markdown_convert/html_document.h"
#include "core/markdown_convert/html_parser.h"
#include "core/markdown_convert/markdown_text.h"
#include "core/markdown_convert/unicode_text.h"
#include "text/join.h"

namespace quorvel::markdown_convert {
namespace {

using NodeList = std::vector<std::size_t>;
using TagSet = std::unordered_set<std::string_view>;

// Dropped with all their content.
const TagSet& skippedTags() {
    static const TagSet tags = {"script", "style",  "iframe", "frame",  "frameset", "object",   "embed",
                                "applet", "form",   "head",   "title",  "meta",     "link",     "base",
                                "noscript", "template", "svg", "math",  "canvas",   "audio",    "video",
                                "source", "track",  "input",  "button", "select",   "textarea", "option",
                                "map",    "area",   "dialog", "portal", "xml"};
    return tags;
}

const TagSet& blockTags() {
    static const TagSet tags = {"p",       "div",    "section", "article", "header", "footer",     "main",
                                "nav",     "aside",  "figure",  "figcaption", "center", "address", "details",
                                "summary", "dl",     "dt",      "dd",      "fieldset", "legend",   "body",
                                "html",    "h1",     "h2",      "h3",      "h4",     "h5",         "h6",
                                "ul",      "ol",     "li",      "pre",     "blockquote", "table",  "thead",
                                "tbody",   "tfoot",  "tr",      "td",      "th",     "caption",    "hr",
                                "hgroup",  "menu"};
    return tags;
}

// Elements that make a table a layout table when a cell holds them.
const TagSet& layoutMarkerTags() {
    static const TagSet tags = {"table", "div", "ul", "ol", "h1", "h2", "h3", "h4", "h5", "h6",
                                "blockquote", "pre", "center", "section", "article", "hr"};
    return tags;
}

constexpr std::array<std::string_view, 3> kLinkSchemes = {"http", "https", "mailto"};

bool isInvisible(char32_t cp) {
    return cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0x2060 || cp == 0xFEFF || cp == 0x034F ||
           cp == 0x00AD;
}

// Invisible characters removed, every run of white space one blank.
std::string collapse(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inSpace = false;
    for (std::size_t at = 0; at < text.size();) {
        const CodePoint cp = decodeAt(text, at);
        if (isInvisible(cp.value)) {
            at += cp.length;
            continue;
        }
        if (isUnicodeSpace(cp.value)) {
            if (!inSpace) {
                out += ' ';
            }
            inSpace = true;
        } else {
            out.append(text.substr(at, cp.length));
            inSpace = false;
        }
        at += cp.length;
    }
    return out;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// Split at line feeds, segments trimmed, empty ones dropped, joined with one blank.
std::string oneLine(std::string_view text) {
    std::vector<std::string> segments;
    for (const std::string_view line : splitLines(text)) {
        const std::string_view segment = trim(line);
        if (!segment.empty()) {
            segments.emplace_back(segment);
        }
    }
    return std::string(trim(text::join(segments, " ")));
}

std::string paragraph(std::string_view buffer) {
    std::vector<std::string> lines;
    for (const std::string_view line : splitLines(buffer)) {
        const std::string_view trimmed = trim(line);
        if (!trimmed.empty()) {
            lines.push_back(guardLineStart(trimmed));
        }
    }
    return text::join(lines, "\\\n");
}

// The marker around the text, outside its leading and trailing white space.
std::string wrap(const std::string& text, std::string_view marker) {
    const std::string_view core = trim(text);
    if (core.empty()) {
        return text;
    }
    const std::size_t lead = trimStart(text).data() - text.data();
    std::string out = text.substr(0, lead);
    out += marker;
    out += core;
    out += marker;
    out += text.substr(lead + core.size());
    return out;
}

std::size_t longestBacktickRun(std::string_view text, std::size_t minimum) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char c : text) {
        run = c == '`' ? run + 1 : 0;
        if (run >= minimum) {
            longest = std::max(longest, run);
        }
    }
    return longest;
}

std::string codeSpan(const std::string& text) {
    if (trim(text).empty()) {
        return text;
    }
    const std::string fence(longestBacktickRun(text, 1) + 1, '`');
    const bool pad = text.front() == '`' || text.back() == '`';
    std::string out = fence;
    if (pad) {
        out += ' ';
    }
    out += text;
    if (pad) {
        out += ' ';
    }
    out += fence;
    return out;
}

std::string fencedBlock(const std::string& text) {
    const std::string fence(std::max<std::size_t>(3, longestBacktickRun(text, 3) + 1), '`');
    return fence + "\n" + text + "\n" + fence;
}

// An integer attribute value: blanks around it and a sign allowed.
std::optional<long long> integerOf(const std::string* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string_view text = trim(*value);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    static constexpr std::size_t kMaxDigits = 18;
    if (text.empty() || text.size() > kMaxDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    long long n = 0;
    for (const char c : text) {
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

bool startsWithListMarker(std::string_view block) {
    if (block.starts_with("- ")) {
        return true;
    }
    std::size_t digits = 0;
    while (digits < block.size() && block[digits] >= '0' && block[digits] <= '9') {
        ++digits;
    }
    return digits > 0 && block.substr(digits).starts_with(". ");
}

// Characters U+0000 to U+0020 removed, letters lower-cased.
std::string schemeProbe(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) <= 0x20) {
            continue;
        }
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// The scheme at the start of a probe: a letter, then letters, digits, "+", "." or "-", then ":".
std::optional<std::string_view> schemeOf(std::string_view probe) {
    if (probe.empty() || !(probe.front() >= 'a' && probe.front() <= 'z')) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < probe.size(); ++i) {
        const char c = probe[i];
        if (c == ':') {
            return probe.substr(0, i);
        }
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '.' || c == '-';
        if (!allowed) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> safeHref(const std::string* href) {
    if (href == nullptr || trim(*href).empty()) {
        return std::nullopt;
    }
    const std::string trimmed(trim(*href));
    const std::string probe = schemeProbe(trimmed);
    const auto scheme = schemeOf(probe);
    if (!scheme || std::find(kLinkSchemes.begin(), kLinkSchemes.end(), *scheme) != kLinkSchemes.end()) {
        return trimmed;
    }
    return std::nullopt;
}

enum class ImageKind { Local, Remote, Blocked };

ImageKind imageKind(const std::string& source) {
    const std::string probe = schemeProbe(source);
    if (probe.starts_with("//") || probe.starts_with("http:") || probe.starts_with("https:")) {
        return ImageKind::Remote;
    }
    if (probe.starts_with("cid:")) {
        return ImageKind::Local;
    }
    if (probe.starts_with("data:")) {
        return decodeDataImageUri(source) ? ImageKind::Local : ImageKind::Blocked;
    }
    return schemeOf(probe) ? ImageKind::Blocked : ImageKind::Local;
}

class Converter {
public:
    Converter(const HtmlDocument& document, bool keepRemoteImages)
        : document_(document), keepRemoteImages_(keepRemoteImages), flags_(document.size(), 0),
          blockMemo_(document.size(), kUnknown) {
        for (std::size_t i = 0; i < document.size(); ++i) {
            const HtmlNode& node = document.node(i);
            if (!node.isElement()) {
                continue;
            }
            flags_[i] = static_cast<std::uint8_t>((skippedTags().contains(node.tag) ? kSkipped : 0) |
                                                  (blockTags().contains(node.tag) ? kBlock : 0) |
                                                  (layoutMarkerTags().contains(node.tag) ? kLayoutMarker : 0));
        }
    }

    int remoteImageCount() const { return remoteImageCount_; }

    std::vector<std::string> blocks(const NodeList& nodes, int depth) {
        std::vector<std::string> out;
        std::string buffer;
        const auto flush = [&] {
            std::string text = paragraph(buffer);
            if (!text.empty()) {
                out.push_back(std::move(text));
            }
            buffer.clear();
        };
        for (const std::size_t index : nodes) {
            const HtmlNode& node = document_.node(index);
            if (node.isText()) {
                buffer += escapeMarkdown(collapse(node.text));
                continue;
            }
            if (!node.isElement() || isSkipped(index) || isHidden(node)) {
                continue;
            }
            if (depth > kMaxHtmlConversionDepth) {
                flush();
                buffer = escapeMarkdown(collapse(flatText(index)));
                flush();
                continue;
            }
            const std::string& tag = node.tag;
            if (const int level = headingLevel(tag); level > 0) {
                flush();
                const std::string text = oneLine(inlines(node.children, depth + 1));
                if (!text.empty()) {
                    out.push_back(std::string(static_cast<std::size_t>(level), '#') + " " + text);
                }
            } else if (tag == "br") {
                buffer += '\n';
            } else if (tag == "hr") {
                flush();
                out.emplace_back("* * *");
            } else if (tag == "pre") {
                flush();
                out.push_back(fencedBlock(preText(index)));
            } else if (tag == "blockquote") {
                flush();
                addQuote(out, text::join(blocks(node.children, depth + 1), "\n\n"));
            } else if (tag == "ul" || tag == "menu" || tag == "ol") {
                flush();
                std::string list = listOf(index, depth + 1, tag == "ol");
                if (!list.empty()) {
                    out.push_back(std::move(list));
                }
            } else if (tag == "table") {
                flush();
                for (std::string& block : table(index, depth + 1)) {
                    out.push_back(std::move(block));
                }
            } else if (tag == "img") {
                buffer += image(node);
            } else if (isBlock(index) || hasBlock(index)) {
                flush();
                for (std::string& block : blocks(node.children, depth + 1)) {
                    out.push_back(std::move(block));
                }
            } else {
                buffer += inlineOf(index, depth + 1);
            }
        }
        flush();
        return out;
    }

private:
    static constexpr std::uint8_t kSkipped = 1;
    static constexpr std::uint8_t kBlock = 2;
    static constexpr std::uint8_t kLayoutMarker = 4;
    static constexpr std::int8_t kUnknown = -1;

    bool isSkipped(std::size_t index) const { return (flags_[index] & kSkipped) != 0; }
    bool isBlock(std::size_t index) const { return (flags_[index] & kBlock) != 0; }
    bool isLayoutMarker(std::size_t index) const { return (flags_[index] & kLayoutMarker) != 0; }

    static int headingLevel(const std::string& tag) {
        if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6') {
            return tag[1] - '0';
        }
        return 0;
    }

    static bool isHidden(const HtmlNode& node) {
        if (node.attribute("hidden") != nullptr) {
            return true;
        }
        const std::string* style = node.attribute("style");
        if (style == nullptr) {
            return false;
        }
        std::string css;
        for (std::size_t at = 0; at < style->size();) {
            const CodePoint cp = decodeAt(*style, at);
            if (!isUnicodeSpace(cp.value)) {
                for (std::size_t k = 0; k < cp.length; ++k) {
                    const char c = (*style)[at + k];
                    css += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                }
            }
            at += cp.length;
        }
        if (css.find("display:none") != std::string::npos || css.find("visibility:hidden") != std::string::npos) {
            return true;
        }
        return css.find("overflow:hidden") != std::string::npos && hasZeroMaxHeight(css);
    }

    // A "max-height:0" or "max-height:0px" declaration.
    static bool hasZeroMaxHeight(std::string_view css) {
        static constexpr std::string_view kDeclaration = "max-height:0";
        for (std::size_t at = css.find(kDeclaration); at != std::string_view::npos;
             at = css.find(kDeclaration, at + 1)) {
            if (at > 0 && css[at - 1] != ';') {
                continue;
            }
            std::size_t end = at + kDeclaration.size();
            if (css.substr(end).starts_with("px")) {
                end += 2;
            }
            if (end == css.size() || css[end] == ';' || css[end] == '!') {
                return true;
            }
        }
        return false;
    }

    static void addQuote(std::vector<std::string>& out, const std::string& inner) {
        if (trim(inner).empty()) {
            return;
        }
        std::vector<std::string> lines;
        for (const std::string_view line : splitLines(inner)) {
            lines.push_back(line.empty() ? std::string(">") : "> " + std::string(line));
        }
        out.push_back(text::join(lines, "\n"));
    }

    std::string inlines(const NodeList& nodes, int depth) {
        std::string out;
        for (const std::size_t index : nodes) {
            const HtmlNode& node = document_.node(index);
            if (node.isText()) {
                out += escapeMarkdown(collapse(node.text));
            } else if (node.isElement()) {
                out += inlineOf(index, depth);
            }
        }
        return out;
    }

    std::string inlineOf(std::size_t index, int depth) {
        const HtmlNode& node = document_.node(index);
        if (isSkipped(index) || isHidden(node)) {
            return {};
        }
        if (depth > kMaxHtmlConversionDepth) {
            return escapeMarkdown(collapse(flatText(index)));
        }
        const std::string& tag = node.tag;
        if (tag == "br") {
            return "\n";
        }
        if (tag == "img") {
            return image(node);
        }
        if (tag == "b" || tag == "strong") {
            return wrap(inlines(node.children, depth + 1), "**");
        }
        if (tag == "i" || tag == "em" || tag == "cite" || tag == "dfn" || tag == "var") {
            return wrap(inlines(node.children, depth + 1), "*");
        }
        if (tag == "s" || tag == "del" || tag == "strike") {
            return wrap(inlines(node.children, depth + 1), "~~");
        }
        if (tag == "code" || tag == "kbd" || tag == "samp" || tag == "tt") {
            return codeSpan(collapse(flatText(index)));
        }
        if (tag == "a") {
            return link(node, depth);
        }
        std::string text = inlines(node.children, depth + 1);
        if (isBlock(index)) {
            return " " + text + " ";
        }
        return text;
    }

    std::string link(const HtmlNode& node, int depth) {
        std::string label = oneLine(inlines(node.children, depth + 1));
        const auto target = safeHref(node.attribute("href"));
        if (!target || label.empty()) {
            return label;
        }
        return "[" + label + "](" + markdownDestination(*target) + ")";
    }

    std::string image(const HtmlNode& node) {
        const std::string* src = node.attribute("src");
        const std::string source(src == nullptr ? std::string_view() : trim(*src));
        const std::string* altText = node.attribute("alt");
        const std::string alt(trim(escapeMarkdown(collapse(altText == nullptr ? std::string() : *altText))));
        if (source.empty()) {
            return {};
        }
        switch (imageKind(source)) {
            case ImageKind::Blocked:
                return alt;
            case ImageKind::Remote:
                ++remoteImageCount_;
                if (!keepRemoteImages_) {
                    return {};
                }
                break;
            case ImageKind::Local:
                break;
        }
        return "![" + alt + "](" + markdownDestination(source) + ")";
    }

    // All descendant text in document order, skipped elements left out.
    std::string flatText(std::size_t index) const {
        std::string out;
        std::vector<std::size_t> stack{index};
        while (!stack.empty()) {
            const std::size_t current = stack.back();
            stack.pop_back();
            const HtmlNode& node = document_.node(current);
            if (node.isText()) {
                out += node.text;
            } else if (node.isElement() && !isSkipped(current)) {
                stack.insert(stack.end(), node.children.rbegin(), node.children.rend());
            }
        }
        return out;
    }

    std::string preText(std::size_t index) const {
        std::string text;
        std::vector<std::size_t> stack(document_.node(index).children.rbegin(), document_.node(index).children.rend());
        while (!stack.empty()) {
            const std::size_t current = stack.back();
            stack.pop_back();
            const HtmlNode& node = document_.node(current);
            if (node.isText()) {
                text += node.text;
            } else if (node.isElement() && !isSkipped(current)) {
                if (node.tag == "br") {
                    text += '\n';
                } else {
                    stack.insert(stack.end(), node.children.rbegin(), node.children.rend());
                }
            }
        }
        std::string normalized;
        normalized.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                continue;
            }
            normalized += text[i];
        }
        if (normalized.starts_with('\n')) {
            normalized.erase(0, 1);
        }
        return std::string(trimEnd(normalized));
    }

    // Whether a child element outside the skipped set is a block or holds one; memoised, and
    // walked with an explicit stack (children are settled before their parent).
    bool hasBlock(std::size_t index) {
        if (blockMemo_[index] != kUnknown) {
            return blockMemo_[index] == 1;
        }
        std::vector<std::size_t> order;
        std::vector<std::size_t> stack{index};
        while (!stack.empty()) {
            const std::size_t current = stack.back();
            stack.pop_back();
            order.push_back(current);
            for (const std::size_t child : document_.node(current).children) {
                if (document_.node(child).isElement() && !isSkipped(child) && blockMemo_[child] == kUnknown) {
                    stack.push_back(child);
                }
            }
        }
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            bool result = false;
            for (const std::size_t child : document_.node(*it).children) {
                if (document_.node(child).isElement() && !isSkipped(child) &&
                    (isBlock(child) || blockMemo_[child] == 1)) {
                    result = true;
                    break;
                }
            }
            blockMemo_[*it] = result ? 1 : 0;
        }
        return blockMemo_[index] == 1;
    }

    // Whether a layout marker stands anywhere among the descendant elements of a cell.
    bool hasLayout(std::size_t cell) const {
        std::vector<std::size_t> stack(document_.node(cell).children.begin(), document_.node(cell).children.end());
        while (!stack.empty()) {
            const std::size_t current = stack.back();
            stack.pop_back();
            const HtmlNode& node = document_.node(current);
            if (!node.isElement() || isSkipped(current)) {
                continue;
            }
            if (isLayoutMarker(current)) {
                return true;
            }
            stack.insert(stack.end(), node.children.begin(), node.children.end());
        }
        return false;
    }

    std::string listOf(std::size_t index, int depth, bool ordered) {
        long long counter = integerOf(document_.node(index).attribute("start")).value_or(1);
        std::vector<std::string> entries;
        for (const std::size_t child : document_.node(index).children) {
            const HtmlNode& node = document_.node(child);
            if (!node.isElement() || isSkipped(child) || isHidden(node)) {
                continue;
            }
            if (node.tag == "ul" || node.tag == "ol") {
                const std::string nested = listOf(child, depth + 1, node.tag == "ol");
                if (!nested.empty()) {
                    entries.push_back(entries.empty() ? nested : indent(nested, "   "));
                }
                continue;
            }
            const NodeList itemNodes = node.tag == "li" ? node.children : NodeList{child};
            const std::vector<std::string> itemBlocks = blocks(itemNodes, depth + 1);
            std::string marker = "- ";
            if (ordered) {
                marker = std::to_string(counter) + ". ";
                if (counter < std::numeric_limits<long long>::max()) {
                    ++counter;
                }
            }
            if (itemBlocks.empty()) {
                marker.pop_back();
                entries.push_back(marker);
                continue;
            }
            const std::string continuation(marker.size(), ' ');
            std::string item = marker;
            for (std::size_t b = 0; b < itemBlocks.size(); ++b) {
                if (b > 0) {
                    item += startsWithListMarker(itemBlocks[b]) ? "\n" : "\n\n";
                }
                const std::vector<std::string_view> lines = splitLines(itemBlocks[b]);
                for (std::size_t l = 0; l < lines.size(); ++l) {
                    if (b == 0 && l == 0) {
                        item += lines[l];
                        continue;
                    }
                    if (l > 0) {
                        item += '\n';
                    }
                    if (!lines[l].empty()) {
                        item += continuation;
                        item += lines[l];
                    }
                }
            }
            entries.push_back(std::move(item));
        }
        return text::join(entries, "\n");
    }

    static std::string indent(std::string_view text, std::string_view by) {
        std::vector<std::string> lines;
        for (const std::string_view line : splitLines(text)) {
            lines.push_back(line.empty() ? std::string() : std::string(by) + std::string(line));
        }
        return text::join(lines, "\n");
    }

    void collectRows(std::size_t section, NodeList& rows) const {
        for (const std::size_t child : document_.node(section).children) {
            const HtmlNode& node = document_.node(child);
            if (!node.isElement() || isHidden(node)) {
                continue;
            }
            if (node.tag == "tr") {
                rows.push_back(child);
            } else if (node.tag == "thead" || node.tag == "tbody" || node.tag == "tfoot") {
                collectRows(child, rows);
            }
        }
    }

    NodeList cellsOf(std::size_t row) const {
        NodeList cells;
        for (const std::size_t child : document_.node(row).children) {
            const HtmlNode& node = document_.node(child);
            if (node.isElement() && (node.tag == "td" || node.tag == "th")) {
                cells.push_back(child);
            }
        }
        return cells;
    }

    NodeList captionsOf(std::size_t table) const {
        NodeList captions;
        for (const std::size_t child : document_.node(table).children) {
            const HtmlNode& node = document_.node(child);
            if (node.isElement() && node.tag == "caption" && !isHidden(node)) {
                captions.push_back(child);
            }
        }
        return captions;
    }

    static long long spanOf(const HtmlNode& cell) {
        return std::clamp(integerOf(cell.attribute("colspan")).value_or(1), 1LL, kMaxTableColumnSpan);
    }

    std::vector<std::string> table(std::size_t index, int depth) {
        const HtmlNode& tableNode = document_.node(index);
        NodeList rows;
        collectRows(index, rows);
        if (rows.empty()) {
            return blocks(tableNode.children, depth);
        }
        std::vector<NodeList> cells;
        long long columns = 0;
        bool layout = false;
        if (const std::string* role = tableNode.attribute("role")) {
            layout = schemeProbe(*role) == "presentation";
        }
        for (const std::size_t row : rows) {
            cells.push_back(cellsOf(row));
            long long width = 0;
            for (const std::size_t cell : cells.back()) {
                width += spanOf(document_.node(cell));
                layout = layout || hasLayout(cell);
            }
            columns = std::max(columns, width);
        }

        const bool oversized = columns > kMaxTableColumns ||
                               static_cast<long long>(rows.size()) > kMaxTableCells / std::max(columns, 1LL);
        std::vector<std::string> out;
        if (layout || columns < 2 || oversized) {
            for (const std::size_t caption : captionsOf(index)) {
                for (std::string& block : blocks(document_.node(caption).children, depth)) {
                    out.push_back(std::move(block));
                }
            }
            for (const NodeList& row : cells) {
                for (const std::size_t cell : row) {
                    if (isHidden(document_.node(cell))) {
                        continue;
                    }
                    for (std::string& block : blocks(document_.node(cell).children, depth)) {
                        out.push_back(std::move(block));
                    }
                }
            }
            return out;
        }

        for (const std::size_t caption : captionsOf(index)) {
            std::string text = oneLine(inlineOf(caption, depth + 1));
            if (!text.empty()) {
                out.push_back(std::move(text));
            }
        }
        const auto width = static_cast<std::size_t>(columns);
        std::vector<std::string> lines;
        for (std::size_t r = 0; r < cells.size(); ++r) {
            std::vector<std::string> texts;
            for (const std::size_t cell : cells[r]) {
                texts.push_back(oneLine(inlineOf(cell, depth + 1)));
                texts.resize(texts.size() + static_cast<std::size_t>(spanOf(document_.node(cell)) - 1));
            }
            texts.resize(width);
            lines.push_back("| " + text::join(texts, " | ") + " |");
            if (r == 0) {
                lines.push_back("| " + text::join(std::vector<std::string>(width, "---"), " | ") + " |");
            }
        }
        out.push_back(text::join(lines, "\n"));
        return out;
    }

    const HtmlDocument& document_;
    bool keepRemoteImages_;
    int remoteImageCount_ = 0;
    std::vector<std::uint8_t> flags_;
    std::vector<std::int8_t> blockMemo_;
};

}  // namespace

HtmlMarkdown htmlToMarkdown(std::string_view html, HtmlToMarkdownOptions options) {
    const HtmlDocument document = parseHtml(html);
    const std::size_t root = document.body().value_or(HtmlDocument::kDocument);
    Converter converter(document, options.keepRemoteImages);
    const std::vector<std::string> blocks = converter.blocks(document.node(root).children, 0);
    return HtmlMarkdown{tidyMarkdown(text::join(blocks, "\n\n")), converter.remoteImageCount()};
}

}  // namespace quorvel::markdown_convert
