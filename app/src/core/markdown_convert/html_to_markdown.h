#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::markdown_convert {

// Structural conversion stops below this depth; deeper content comes out as flat text.
inline constexpr int kMaxHtmlConversionDepth = 200;
// Columns one table cell may span.
inline constexpr long long kMaxTableColumnSpan = 50;
// Largest table written with table syntax, in columns and in cells of the padded grid; a larger
// table comes out cell by cell as paragraphs, like a layout table, so nothing is lost and the
// output stays proportional to the input.
inline constexpr long long kMaxTableColumns = 1000;
inline constexpr long long kMaxTableCells = 250000;

struct HtmlToMarkdownOptions {
    // Keep images with remote sources; they are counted either way.
    bool keepRemoteImages = true;
};

struct HtmlMarkdown {
    std::string markdown;
    // Image elements with a remote source that were met, kept or dropped.
    int remoteImageCount = 0;
};

// An HTML document (a mail body, an e-book chapter, a saved page) as markdown for the preview:
// headings, paragraphs, emphasis, links, images, lists, tables, code, quotations and line breaks
// kept; scripts, styles, forms, media, frames and hidden elements dropped; links only to http,
// https, mailto and relative targets; images only from relative paths, content ids, decodable
// image data URIs and (when kept) remote addresses. Never fails on malformed HTML.
HtmlMarkdown htmlToMarkdown(std::string_view html, HtmlToMarkdownOptions options = {});

}  // namespace quorvel::markdown_convert
