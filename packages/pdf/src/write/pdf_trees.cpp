#include "write/pdf_trees.h"

#include <optional>
#include <unordered_set>

namespace quorvel::pdf {
namespace {

// Walks the nodes and hands each node's pair array to `take`.
template <typename Take>
void walk(const PdfEditDocument& document, const CosObject& node, int depth, const char* pairsKey,
          std::unordered_set<std::uint32_t>& visited, const Take& take) {
    if (depth > PdfTrees::kMaxDepth) {
        return;
    }
    if (const auto* ref = node.getIf<CosRef>(); ref != nullptr && !visited.insert(ref->number).second) {
        return;
    }
    const std::optional<CosDict> dict = document.resolveDict(node);
    if (!dict) {
        return;
    }
    if (const CosObject* pairs = dict->get(pairsKey)) {
        if (const auto array = document.resolveArray(*pairs)) {
            for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
                take((*array)[i], (*array)[i + 1]);
            }
        }
    }
    if (const CosObject* kids = dict->get("Kids")) {
        if (const auto array = document.resolveArray(*kids)) {
            for (const CosObject& kid : *array) {
                walk(document, kid, depth + 1, pairsKey, visited, take);
            }
        }
    }
}

}  // namespace

std::vector<std::pair<std::int64_t, CosObject>> PdfTrees::readNumberTree(const PdfEditDocument& document,
                                                                         const CosObject& root) {
    std::vector<std::pair<std::int64_t, CosObject>> out;
    std::unordered_set<std::uint32_t> visited;
    walk(document, root, 0, "Nums", visited, [&](const CosObject& key, const CosObject& value) {
        if (const auto number = document.resolveNumber(key)) {
            out.emplace_back(CosNumber::ofReal(*number).intValue(), value);
        }
    });
    return out;
}

std::vector<std::pair<std::string, CosObject>> PdfTrees::readNameTree(const PdfEditDocument& document,
                                                                      const CosObject& root) {
    std::vector<std::pair<std::string, CosObject>> out;
    std::unordered_set<std::uint32_t> visited;
    walk(document, root, 0, "Names", visited, [&](const CosObject& key, const CosObject& value) {
        const auto resolved = document.resolve(key);
        if (resolved && resolved->isString()) {
            const Bytes& bytes = resolved->asString().bytes;
            out.emplace_back(std::string(bytes.begin(), bytes.end()), value);
        }
    });
    return out;
}

}  // namespace quorvel::pdf
