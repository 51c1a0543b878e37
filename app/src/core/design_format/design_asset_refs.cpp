#include "core/design_format/design_asset_refs.h"

#include <algorithm>
#include <unordered_set>

namespace quorvel::design_format {

bool isDesignAssetHash(std::optional<std::string_view> text) {
    return text && text->size() == kDesignAssetHashLength &&
           std::all_of(text->begin(), text->end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string designAssetRef(std::string_view hash) {
    std::string ref(kDesignAssetRefPrefix);
    ref += hash;
    return ref;
}

std::optional<std::string> designAssetHashOf(std::string_view text) {
    if (!text.starts_with(kDesignAssetRefPrefix)) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(kDesignAssetRefPrefix.size());
    if (!isDesignAssetHash(rest)) {
        return std::nullopt;
    }
    return std::string(rest);
}

std::vector<std::string> designAssetRefs(const nlohmann::ordered_json& value) {
    std::vector<std::string> hashes;
    if (!value.is_object() && !value.is_array()) {
        return hashes;
    }
    std::unordered_set<std::string> seen;
    // Pre-order walk in document order: children are pushed in reverse.
    std::vector<const nlohmann::ordered_json*> stack{&value};
    while (!stack.empty()) {
        const nlohmann::ordered_json* node = stack.back();
        stack.pop_back();
        if (node->is_string()) {
            if (auto hash = designAssetHashOf(node->get_ref<const std::string&>())) {
                if (seen.insert(*hash).second) {
                    hashes.push_back(std::move(*hash));
                }
            }
        } else if (node->is_object() || node->is_array()) {
            const std::size_t mark = stack.size();
            for (const auto& child : *node) {
                stack.push_back(&child);
            }
            std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
        }
    }
    return hashes;
}

}  // namespace quorvel::design_format
