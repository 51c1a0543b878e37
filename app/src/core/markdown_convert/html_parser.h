#pragma once

#include <cstddef>
#include <string_view>

#include "core/markdown_convert/html_document.h"

namespace quorvel::markdown_convert {

// Input beyond this is not read: the document ends there.
inline constexpr std::size_t kMaxHtmlBytes = 8388608;  // 8 MiB
// Nodes of one document; markup after the last one is dropped.
inline constexpr std::size_t kMaxHtmlNodes = 500000;
// Open elements nested deeper than this are kept as empty siblings: their content goes to the
// deepest open element.
inline constexpr std::size_t kMaxHtmlOpenElements = 512;

// A small tolerant HTML reader: never fails. Tag and attribute names are lower-cased, character
// references decoded, line breaks normalised and invalid UTF-8 replaced. It repairs the common
// breakage the way browsers do in the main: implied paragraph, list item, cell and row ends,
// void and raw-text elements, an implied body, stray end tags ignored. Not a full HTML5 tree
// builder: no formatting element reconstruction and no foster parenting.
HtmlDocument parseHtml(std::string_view html);

}  // namespace quorvel::markdown_convert
