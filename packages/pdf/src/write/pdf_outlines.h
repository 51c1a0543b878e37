#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cos/cos_object.h"
#include "write/pdf_edit_document.h"

namespace quorvel::pdf {

// One bookmark.
struct PdfOutlineItem {
    std::string title;
    // The zero-based index of the page it goes to; none when it goes nowhere in this document.
    std::optional<std::size_t> page;
    // The destination's view after its page (/XYZ left top zoom, /Fit …); empty means /Fit.
    CosArray view;
    std::vector<PdfOutlineItem> children;

    friend bool operator==(const PdfOutlineItem&, const PdfOutlineItem&) = default;
};

// The document outline (bookmarks) under the catalog's /Outlines.
class PdfOutlines {
public:
    // Items read at most; the rest of a longer outline is left out.
    static constexpr std::size_t kMaxItems = 100'000;
    // Nesting read or written at most; deeper children are left out.
    static constexpr std::size_t kMaxDepth = 256;

    // The items in order, children under their parents. A sibling chain stops at an item already
    // seen; no outline gives an empty list.
    static std::vector<PdfOutlineItem> read(const PdfEditDocument& document);

    // Appends the items after the document's existing bookmarks, creating the outline when there
    // is none. Page indices refer to the document's pages; an index outside them gives no
    // destination. Items with children are written closed.
    static void append(PdfEditDocument& document, const std::vector<PdfOutlineItem>& items);
};

}  // namespace quorvel::pdf
