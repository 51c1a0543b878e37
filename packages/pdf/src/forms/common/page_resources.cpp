#include "forms/common/page_resources.h"

#include <algorithm>

#include "forms/common/doc_editor.h"

namespace quorvel::pdf {

PageResources PageResources::from(const DocEditor& editor, const CosDict& resources) {
    PageResources out;
    for (const auto& [key, value] : resources) {
        const auto resolved = editor.resolve(value);
        if (!resolved) {
            continue;
        }
        if (resolved->isDict()) {
            out.subdicts_.emplace_back(key, resolved->asDict());
        } else {
            out.entries_.set(key, value);
        }
    }
    return out;
}

const CosDict* PageResources::subdict(std::string_view category) const {
    const auto it = std::find_if(subdicts_.begin(), subdicts_.end(),
                                 [category](const Category& c) { return c.first == category; });
    return it == subdicts_.end() ? nullptr : &it->second;
}

CosDict& PageResources::ensureSubdict(std::string_view category) {
    const auto it = std::find_if(subdicts_.begin(), subdicts_.end(),
                                 [category](const Category& c) { return c.first == category; });
    if (it != subdicts_.end()) {
        return it->second;
    }
    return subdicts_.emplace_back(std::string(category), CosDict()).second;
}

CosDict PageResources::build() const {
    CosDict out = entries_;
    for (const auto& [category, dict] : subdicts_) {
        out.set(category, dict);
    }
    return out;
}

std::string PageResources::add(std::string_view prefix, const CosRef& ref) {
    CosDict& xobjects = ensureSubdict("XObject");
    for (std::size_t n = 0;; ++n) {
        std::string name = std::string(prefix) + std::to_string(n);
        if (!xobjects.contains(name)) {
            xobjects.set(name, ref);
            return name;
        }
    }
}

}  // namespace quorvel::pdf
