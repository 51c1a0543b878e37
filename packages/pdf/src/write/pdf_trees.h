#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cos/cos_object.h"
#include "write/pdf_edit_document.h"

namespace quorvel::pdf {

// Readers of number and name trees. Both walk depth first from the root: a node's own pairs
// come before its kids' pairs, /Limits is not read, each referenced node is read once (cycles
// stop there) and nodes deeper than kMaxDepth are ignored. Malformed pairs are skipped.
class PdfTrees {
public:
    // Depths 0 (the root) to kMaxDepth are read.
    static constexpr int kMaxDepth = 64;

    // The /Nums pairs whose key resolves to a number (taken to the nearest integer, halves away
    // from zero), in walk order; values as the tree holds them (often references).
    static std::vector<std::pair<std::int64_t, CosObject>> readNumberTree(const PdfEditDocument& document,
                                                                          const CosObject& root);
    // The /Names pairs whose key resolves to a string; the key is the string's raw bytes.
    static std::vector<std::pair<std::string, CosObject>> readNameTree(const PdfEditDocument& document,
                                                                       const CosObject& root);
};

}  // namespace quorvel::pdf
