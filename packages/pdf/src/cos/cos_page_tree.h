#pragma once

#include <vector>

#include "cos/cos_page.h"

namespace quorvel::pdf {

class CosDocument;

// The document's pages in page-tree order with inherited attributes; falls back to the /Type
// /Page objects when the tree gives none. Cycles and nodes seen twice are skipped; the tree's
// depth and page count are bounded. Format errors pass unchanged; any other failure becomes
// PdfFormatException "unreadable page tree (" + kind + ")".
std::vector<CosPage> collectPages(const CosDocument& document);

// The page's content streams decoded and joined, each followed by one LF.
PageContent collectPageContent(const CosDocument& document, const CosPage& page);

}  // namespace quorvel::pdf
