#pragma once

#include <string_view>

#include "features/documents/domain/document.h"
#include "features/search/data/query_action_intent.h"

namespace quorvel::search {

// Whether a document mentions a person or shows that something happened to it, for the
// relational part of library search scoring. Plain lower-case substring tests; stateless.
class RelationalDocumentMatcher {
public:
    RelationalDocumentMatcher() = delete;

    // True when the trimmed, lower-cased name occurs in the document's title, description, raw
    // text, AI summary, category, a tag, a metadata text or a party of its extracted data. A
    // blank name never matches.
    static bool matchesPerson(const documents::Document& document, std::string_view name);

    // True when the document's combined text holds one of the action's words; for `signed_`
    // also when its extracted data names a signer.
    static bool matchesAction(const documents::Document& document, QueryActionIntent intent);
};

}  // namespace quorvel::search
