#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "cos/cos_object.h"
#include "write/pdf_edit_document.h"

namespace quorvel::pdf {

// Copies objects of one editable document into another. Every referenced object is copied once
// (later references reuse the copy). References to pages and page-tree nodes of the source become
// null, so copying a value never drags in another page; when source and target are the same
// document they stay as they are, and fonts, font descriptors, encodings and graphics states are
// shared instead of copied. Referenced objects are copied from a work list, so long reference
// chains (outline siblings, linked annotations) cannot exhaust the stack.
class PdfObjectCopier {
public:
    // Direct (unreferenced) nesting deeper than this is copied as null.
    static constexpr int kMaxDirectDepth = 512;

    // Both documents must outlive the copier.
    PdfObjectCopier(const PdfEditDocument& source, PdfEditDocument& target);

    // The value in the target: a reference gives the reference of the copy, which is complete
    // (with everything it reaches) when this returns.
    CosObject copy(const CosObject& value);

    // Makes `content` (a value of the source) the copy of source object `number`: references to
    // that number copied from now on give the returned reference. The content is copied by the
    // next copy() or flush(). When the number already has a copy, the content becomes an extra
    // copy that later references do not reach.
    CosRef copyAs(std::uint32_t number, CosObject content);
    // Copies everything still waiting.
    void flush();

    // The reference of the copy of source object `number`, when one was made.
    std::optional<CosRef> copied(std::uint32_t number) const;
    bool sameDocument() const noexcept { return &source_ == &target_; }

private:
    CosObject copyValue(const CosObject& value, int depth);
    CosDict copyDict(const CosDict& dict, int depth);
    CosObject copyRef(const CosRef& ref);
    bool isPageObject(std::uint32_t number, const CosObject& object);

    const PdfEditDocument& source_;
    PdfEditDocument& target_;
    std::unordered_map<std::uint32_t, CosRef> memo_;
    std::deque<std::pair<CosObject, CosRef>> pending_;
    std::optional<std::unordered_set<std::uint32_t>> sourcePages_;
};

}  // namespace quorvel::pdf
