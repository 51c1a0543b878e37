#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_keys/document_key.h"
#include "features/documents/domain/document.h"

namespace quorvel::search {

// The words of a document's keyword index entry and their stored tokens. Lengths count UTF-16
// code units.
struct KeywordTokens {
    // Only this much of a document's raw text is read, so an entry stays small.
    static constexpr std::size_t kMaxRawTextUnits = 2000;
    // The most words one entry holds.
    static constexpr std::size_t kMaxWords = 500;
    // Shorter segments are no words.
    static constexpr std::size_t kMinWordUnits = 2;

    // The text lower-cased (full Unicode mapping, no language) and split on white space and
    // - _ / . , ; : ! ? ( ) [ ] { }; segments trimmed, those of at least two units kept, in order
    // (repeats included).
    static std::vector<std::string> splitWords(std::string_view text);

    // The distinct words of the document in first-seen order from its title, category, the first
    // 2000 units of its raw text and its tags; at most the first 500.
    static std::vector<std::string> documentWords(const documents::Document& document);

    // Nothing but Unicode white space (or nothing at all).
    static bool isBlank(std::string_view text);

    // The word trimmed and lower-cased; nothing when that is empty. With an index key, its blind
    // token (DocumentTextCipher::blindToken); without, the lower-cased word itself.
    static std::optional<std::string> indexToken(std::string_view word, const DocumentKey* indexKey);
};

}  // namespace quorvel::search
