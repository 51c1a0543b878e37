#pragma once

#include <optional>
#include <vector>

#include "cloud/cloud_snapshot.h"
#include "features/documents/domain/document.h"

namespace quorvel::documents {

// Where the next page of the owner's library listing starts: the last cloud record of a page,
// handed back unchanged. Opaque to callers.
struct DocumentPageCursor {
    cloud::CloudDocumentSnapshot lastSnapshot;

    friend bool operator==(const DocumentPageCursor&, const DocumentPageCursor&) = default;
};

// One page of the owner's library listing, in the listing's order; no cursor on the last page.
struct DocumentPage {
    std::vector<Document> documents;
    std::optional<DocumentPageCursor> nextCursor;

    friend bool operator==(const DocumentPage&, const DocumentPage&) = default;
};

}  // namespace quorvel::documents
