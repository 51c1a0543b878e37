#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cos/cos_object.h"
#include "write/pdf_edit_document.h"

namespace quorvel::pdf {

// Whole-page operations: copying pages between documents, merging, extracting, deleting and
// inserting blank pages. The page tree is rewritten through PdfEditDocument::setPages.
class PdfPageOps {
public:
    // Appends copies of the source's pages (zero-based indices, in the order given) after the
    // target's last page and returns their references. Each copy carries its inherited Resources,
    // MediaBox, CropBox and Rotate, its annotations and everything they use; the fields of those
    // annotations join the target's form; with `outlines`, the source's bookmarks are appended
    // with destinations moved to the copies (none for pages not copied).
    // std::out_of_range "page index" for an index outside the source's pages;
    // std::invalid_argument when an index is given twice. Nothing changes on either error.
    static std::vector<CosRef> importPages(PdfEditDocument& target, const PdfEditDocument& source,
                                           const std::vector<std::size_t>& indices, bool outlines = true);

    // A new document with every page of the documents in order and their bookmarks. With more
    // than one document, the first one's information entries that are strings, names or numbers
    // are copied.
    static PdfEditDocument merge(std::span<const PdfEditDocument> documents);

    // A new document with the given pages of the source (as importPages).
    static PdfEditDocument extract(const PdfEditDocument& source, const std::vector<std::size_t>& indices);

    // Removes the pages from the page tree. std::out_of_range "page index" for an index outside
    // the pages; an index given twice counts once.
    static void deletePages(PdfEditDocument& document, const std::vector<std::size_t>& indices);

    // Inserts an empty page of the size (points) before the page at `index` (the page count
    // appends) and returns it. std::out_of_range "insert index" outside 0 … page count.
    static CosRef insertBlank(PdfEditDocument& document, std::int64_t index, double width, double height);
};

}  // namespace quorvel::pdf
