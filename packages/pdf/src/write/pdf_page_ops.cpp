#include "write/pdf_page_ops.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "forms/common/cos_build.h"
#include "write/pdf_object_copier.h"
#include "write/pdf_outlines.h"

namespace quorvel::pdf {

namespace {

constexpr std::string_view kInheritable[] = {"Resources", "MediaBox", "CropBox", "Rotate"};

void checkIndices(const std::vector<std::size_t>& indices, std::size_t pageCount) {
    std::vector<bool> seen(pageCount, false);
    for (const std::size_t index : indices) {
        if (index >= pageCount) {
            throw std::out_of_range("page index");
        }
        if (seen[index]) {
            throw std::invalid_argument("each source page can be imported once per call; use duplicate()");
        }
        seen[index] = true;
    }
}

// The annotation as it goes with its page: /P points at the page (the copier turns that into
// the copy), and a /Parent that is neither a form field nor an annotation of the same page is
// dropped so that it does not pull in objects from elsewhere.
CosDict prepareAnnotation(const PdfEditDocument& source, CosDict annotation, const CosRef& page,
                          const std::unordered_set<std::uint32_t>& pageAnnotations) {
    annotation.set("P", page);
    if (const CosObject* parent = annotation.get("Parent")) {
        const auto dict = source.resolveDict(*parent);
        const bool field = dict && !dict->contains("Subtype");
        const bool sibling = parent->isRef() && pageAnnotations.contains(parent->asRef().number);
        if (!field && !sibling) {
            annotation.remove("Parent");
        }
    }
    return annotation;
}

// The page dictionary as it is copied: inherited attributes made its own, no link into the
// source's page tree or article threads, annotations prepared and registered with the copier.
CosDict preparePage(const PdfEditDocument& source, std::size_t index, const CosRef& ref, PdfObjectCopier& copier) {
    CosDict page = source.pageDict(index);
    for (const std::string_view key : kInheritable) {
        if (!page.contains(key)) {
            if (auto value = source.inherited(page, key)) {
                page.set(std::string(key), *value);
            }
        }
    }
    page.remove("Parent");
    page.remove("B");
    const CosObject* annotsValue = page.get("Annots");
    if (annotsValue == nullptr) {
        return page;
    }
    const auto annots = source.resolveArray(*annotsValue);
    if (!annots) {
        page.remove("Annots");
        return page;
    }
    std::unordered_set<std::uint32_t> numbers;
    for (const CosObject& item : *annots) {
        if (item.isRef()) {
            numbers.insert(item.asRef().number);
        }
    }
    CosArray kept;
    std::unordered_set<std::uint32_t> registered;
    for (const CosObject& item : *annots) {
        const auto annotation = source.resolveDict(item);
        if (!annotation) {
            continue;
        }
        CosDict prepared = prepareAnnotation(source, *annotation, ref, numbers);
        if (item.isRef()) {
            if (registered.insert(item.asRef().number).second) {
                copier.copyAs(item.asRef().number, prepared);
                kept.push(item);
            }
        } else {
            kept.push(prepared);
        }
    }
    page.set("Annots", kept);
    return page;
}

// Adds the top-level fields the copied annotations reached to the target's form.
void mergeFields(PdfEditDocument& target, const PdfEditDocument& source, PdfObjectCopier& copier) {
    std::optional<CosDict> sourceForm;
    if (const CosObject* value = source.catalog().get("AcroForm")) {
        sourceForm = source.resolveDict(*value);
    }
    const CosObject* sourceFieldsValue = sourceForm ? sourceForm->get("Fields") : nullptr;
    const auto sourceFields = sourceFieldsValue != nullptr ? source.resolveArray(*sourceFieldsValue) : std::nullopt;
    if (!sourceFields) {
        return;
    }
    std::vector<CosRef> carried;
    for (const CosObject& field : *sourceFields) {
        if (field.isRef()) {
            if (const auto copy = copier.copied(field.asRef().number)) {
                carried.push_back(*copy);
            }
        }
    }
    if (carried.empty()) {
        return;
    }

    const CosObject* formValue = target.catalog().get("AcroForm");
    std::optional<CosRef> formRef;
    CosDict form;
    if (formValue != nullptr) {
        if (auto dict = target.resolveDict(*formValue)) {
            form = std::move(*dict);
            if (formValue->isRef()) {
                formRef = formValue->asRef();
            }
        }
    }
    CosArray fields;
    if (const CosObject* value = form.get("Fields")) {
        fields = target.resolveArray(*value).value_or(CosArray{});
    }
    std::unordered_set<std::uint32_t> present;
    for (const CosObject& field : fields) {
        if (field.isRef()) {
            present.insert(field.asRef().number);
        }
    }
    for (const CosRef& ref : carried) {
        if (present.insert(ref.number).second) {
            fields.push(ref);
        }
    }
    form.set("Fields", fields);
    for (const char* key : {"DR", "DA"}) {
        if (!form.contains(key)) {
            if (const CosObject* value = sourceForm->get(key)) {
                CosObject copy = copier.copy(*value);
                if (!copy.isNull()) {
                    form.set(key, std::move(copy));
                }
            }
        }
    }
    if (formRef) {
        target.set(*formRef, form);
    } else {
        target.setCatalogEntry("AcroForm", target.add(form));
    }
}

// The bookmarks with page indices moved to the target's; pages not copied give none.
void remap(std::vector<PdfOutlineItem>& items, const std::unordered_map<std::size_t, std::size_t>& pages) {
    for (PdfOutlineItem& item : items) {
        if (item.page) {
            const auto it = pages.find(*item.page);
            item.page = it != pages.end() ? std::optional<std::size_t>(it->second) : std::nullopt;
            if (!item.page) {
                item.view = CosArray{};
            }
        }
        remap(item.children, pages);  // nesting is bounded by PdfOutlines::kMaxDepth
    }
}

// Drops bookmarks that lead nowhere in the target and hold no bookmark that does.
void prune(std::vector<PdfOutlineItem>& items) {
    for (PdfOutlineItem& item : items) {
        prune(item.children);  // nesting is bounded by PdfOutlines::kMaxDepth
    }
    std::erase_if(items, [](const PdfOutlineItem& item) { return !item.page && item.children.empty(); });
}

std::vector<CosRef> importPagesInto(PdfEditDocument& target, const PdfEditDocument& source,
                                    const std::vector<std::size_t>& indices, bool outlines, bool pruneBookmarks) {
    const std::vector<CosRef> sourcePages = source.pageRefs();
    checkIndices(indices, sourcePages.size());
    std::vector<PdfOutlineItem> bookmarks;
    if (outlines) {
        bookmarks = PdfOutlines::read(source);
    }
    std::vector<CosRef> pages = target.pageRefs();
    const std::size_t firstNew = pages.size();

    PdfObjectCopier copier(source, target);
    std::vector<CosRef> created;
    created.reserve(indices.size());
    for (const std::size_t index : indices) {
        const CosRef ref = sourcePages[index];
        CosDict page = preparePage(source, index, ref, copier);
        created.push_back(copier.copyAs(ref.number, std::move(page)));
    }
    copier.flush();
    if (!created.empty()) {
        mergeFields(target, source, copier);
    }

    pages.insert(pages.end(), created.begin(), created.end());
    target.setPages(pages);

    if (!bookmarks.empty()) {
        std::unordered_map<std::size_t, std::size_t> moved;
        for (std::size_t i = 0; i < indices.size(); ++i) {
            moved.emplace(indices[i], firstNew + i);
        }
        remap(bookmarks, moved);
        if (pruneBookmarks) {
            prune(bookmarks);
        }
        PdfOutlines::append(target, bookmarks);
    }
    return created;
}

}  // namespace

std::vector<CosRef> PdfPageOps::importPages(PdfEditDocument& target, const PdfEditDocument& source,
                                            const std::vector<std::size_t>& indices, bool outlines) {
    return importPagesInto(target, source, indices, outlines, false);
}

PdfEditDocument PdfPageOps::merge(std::span<const PdfEditDocument> documents) {
    PdfEditDocument out = PdfEditDocument::createEmpty();
    for (const PdfEditDocument& document : documents) {
        std::vector<std::size_t> all(document.pageCount());
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = i;
        }
        importPages(out, document, all, true);
    }
    if (documents.size() > 1) {
        const PdfEditDocument& first = documents.front();
        const CosObject* infoValue = first.trailer().get("Info");
        const auto info = infoValue != nullptr ? first.resolveDict(*infoValue) : std::nullopt;
        CosDict copied;
        if (info) {
            for (const auto& [key, value] : *info) {
                const auto resolved = first.resolve(value);
                if (resolved && (resolved->isString() || resolved->isName() || resolved->isNumber())) {
                    copied.set(key, *resolved);
                }
            }
        }
        if (!copied.empty()) {
            out.setInfo(copied);
        }
    }
    return out;
}

PdfEditDocument PdfPageOps::extract(const PdfEditDocument& source, const std::vector<std::size_t>& indices) {
    PdfEditDocument out = PdfEditDocument::createEmpty();
    importPagesInto(out, source, indices, true, true);
    return out;
}

CosRef PdfPageOps::insertBlank(PdfEditDocument& document, std::int64_t index, double width, double height) {
    std::vector<CosRef> pages = document.pageRefs();
    if (index < 0 || static_cast<std::uint64_t>(index) > pages.size()) {
        throw std::out_of_range("insert index");
    }
    const CosRef page = document.add(cDict({{"Type", cName("Page")},
                                            {"MediaBox", cNums({0.0, 0.0, width, height})},
                                            {"Resources", CosDict{}}}));
    pages.insert(pages.begin() + index, page);
    document.setPages(pages);
    return page;
}

}  // namespace quorvel::pdf
