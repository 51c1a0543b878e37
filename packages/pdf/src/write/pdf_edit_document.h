#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/cos_document.h"
#include "cos/cos_object.h"
#include "cos/cos_page.h"
#include "forms/common/cos_build.h"
#include "write/pdf_writer.h"

namespace quorvel::pdf {

// What checkPageTree found.
struct PageTreeCheck {
    std::size_t pages = 0;       // pages reached
    std::size_t unreadable = 0;  // kids that are missing, not dictionaries, repeated or too deep
    bool ok() const noexcept { return unreadable == 0; }
};

// A document being changed as a whole: the parsed file (when there is one) under a table of set
// and added objects, which is looked up first. Saving writes a fresh file with only what the
// trailer reaches. Copies share the parsed file; one thread at a time.
class PdfEditDocument {
public:
    static constexpr int kMaxPageTreeDepth = 256;

    // An editable view of a parsed file.
    static PdfEditDocument fromCos(std::shared_ptr<CosDocument> document);
    // Parses the bytes (CosDocument::open errors pass unchanged).
    static PdfEditDocument open(Bytes bytes, const std::optional<std::string>& password = std::nullopt);
    // A new document: a catalog and an empty page tree.
    static PdfEditDocument createEmpty();

    // The parsed file, or nullptr for a new document.
    const CosDocument* source() const noexcept { return source_.get(); }
    const std::shared_ptr<CosDocument>& sharedSource() const noexcept { return source_; }
    // The header line of the parsed file ("%PDF-1.7" for a new document).
    std::string header() const;
    // The trailer: the parsed one, or the new document's, with Root and Info as set.
    const CosDict& trailer() const noexcept { return trailer_; }

    // Objects.
    std::optional<CosObject> object(std::uint32_t number) const;
    std::optional<CosObject> resolve(const CosObject& value) const;
    std::optional<CosDict> resolveDict(const CosObject& value) const;  // a stream gives its dictionary
    std::optional<CosArray> resolveArray(const CosObject& value) const;
    std::optional<double> resolveNumber(const CosObject& value) const;
    CosRef add(CosObject object);
    void set(CosRef ref, CosObject object);
    void setObject(std::uint32_t number, CosObject object);
    // The numbers set by edits, in the order they were first set.
    const std::vector<std::uint32_t>& touchedNumbers() const noexcept { return touched_; }
    const std::map<std::uint32_t, CosObject>& changedObjects() const noexcept { return changed_; }
    // Every object number once: first those set by edits, in the order they were set, then the
    // parsed file's in cross-reference order.
    std::vector<std::uint32_t> objectNumbers() const;
    std::uint32_t nextNumber() const noexcept { return next_; }

    // Catalog and information dictionary.
    CosRef catalogRef() const;  // PdfFormatException "trailer /Root is not a ref"
    CosDict catalog() const;    // PdfFormatException "no document catalog"
    // Sets the catalog entry; none removes it.
    void setCatalogEntry(const std::string& key, std::optional<CosObject> value);
    std::optional<CosRef> infoRef() const;
    // Replaces the Info object, or adds the dictionary and makes it the Info reference.
    void setInfo(const CosDict& info);

    // Pages: references in page-tree order, collected once and cached.
    std::size_t pageCount() const;
    const std::vector<CosRef>& pageRefs() const;
    void invalidatePages();
    // std::out_of_range "page index" outside the pages.
    CosDict pageDict(std::size_t index) const;
    // The value from the page or its nearest ancestor through /Parent.
    std::optional<CosObject> inherited(const CosDict& page, std::string_view key) const;
    PageBox mediaBox(std::size_t index) const;  // [0 0 612 792] when absent
    PageBox cropBox(std::size_t index) const;   // CropBox within MediaBox, else MediaBox
    int rotation(std::size_t index) const;      // 0, 90, 180 or 270
    // Rewrites the page tree as one Pages node holding these pages.
    void setPages(const std::vector<CosRef>& pages);
    PageTreeCheck checkPageTree() const;

    // A full rewrite: only objects the trailer reaches, renumbered from 1.
    Bytes save(const PdfWriteOptions& options = {}) const;

private:
    PdfEditDocument() = default;
    std::vector<CosRef> collectPages(PageTreeCheck* check) const;

    std::shared_ptr<CosDocument> source_;
    CosDict trailer_;
    std::map<std::uint32_t, CosObject> changed_;
    std::vector<std::uint32_t> touched_;
    std::uint32_t next_ = 1;
    mutable std::optional<std::vector<CosRef>> pages_;
};

}  // namespace quorvel::pdf
