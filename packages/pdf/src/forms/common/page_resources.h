#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/cos_object.h"

namespace quorvel::pdf {

class DocEditor;

// A writable copy of one resource dictionary. Entries whose value resolves to a dictionary are
// copied into per-category maps (Font, XObject, ExtGState, ...), values as found; every other
// entry (ProcSet and the like) is kept as found. Changing the copy never changes the document.
class PageResources {
public:
    using Category = std::pair<std::string, CosDict>;

    // Copies the dictionary, resolving each value through the editor. Values that resolve to
    // nothing are left out.
    static PageResources from(const DocEditor& editor, const CosDict& resources);

    // Entries that are not category dictionaries, in their order.
    const CosDict& entries() const noexcept { return entries_; }
    CosDict& entries() noexcept { return entries_; }
    // Category dictionaries in their order.
    const std::vector<Category>& subdicts() const noexcept { return subdicts_; }
    std::vector<Category>& subdicts() noexcept { return subdicts_; }
    // The category's map, or nullptr when there is none.
    const CosDict* subdict(std::string_view category) const;
    // The category's map, appended empty when missing.
    CosDict& ensureSubdict(std::string_view category);

    // A new direct dictionary: the entries, then each category as a direct dictionary.
    CosDict build() const;
    // Stores the reference in XObject under prefix + n for the smallest unused n from 0 and
    // returns that name.
    std::string add(std::string_view prefix, const CosRef& ref);

private:
    PageResources() = default;

    CosDict entries_;
    std::vector<Category> subdicts_;
};

}  // namespace quorvel::pdf
