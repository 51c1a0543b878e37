#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cos/cos_document.h"
#include "cos/cos_object.h"
#include "cos/cos_page.h"
#include "forms/common/cos_build.h"
#include "forms/common/page_resources.h"
#include "write/pdf_writer.h"

namespace quorvel::pdf {

// The transactional editor of a parsed PDF: changed and new objects are kept in a map by object
// number that is looked up before the parsed document, and saved as one incremental update.
// Objects it adds get generation 0. One thread at a time.
class DocEditor {
public:
    // References followed in a row by resolve() before giving up.
    static constexpr int kMaxResolveSteps = 32;

    explicit DocEditor(std::shared_ptr<CosDocument> document);

    // Parses the bytes without a password. Password and format errors pass unchanged; any other
    // failure becomes PdfFormatException "unreadable PDF (" + kind + ")".
    static DocEditor open(Bytes bytes);

    const CosDocument& document() const noexcept { return *document_; }
    const std::shared_ptr<CosDocument>& sharedDocument() const noexcept { return document_; }

    // Runs the work. When it throws, the changed objects and the next free number are put back
    // as they were before and the exception propagates. Transactions nest.
    template <typename Work>
    decltype(auto) transaction(Work&& work) {
        Snapshot saved{changes_, next_};
        try {
            return std::forward<Work>(work)();
        } catch (...) {
            changes_ = std::move(saved.changes);
            next_ = saved.next;
            throw;
        }
    }

    bool hasChanges() const noexcept { return !changes_.empty(); }
    const std::map<std::uint32_t, CosObject>& changes() const noexcept { return changes_; }
    std::uint32_t nextNumber() const noexcept { return next_; }

    // The object stored under the number, a changed one first; references are not followed.
    std::optional<CosObject> object(std::uint32_t number) const;
    std::optional<CosObject> resolveObjectAt(const CosRef& ref) const { return object(ref.number); }
    // Follows references (at most kMaxResolveSteps in a row); none when one leads nowhere.
    std::optional<CosObject> resolve(const CosObject& value) const;

    // The resolved value as one kind; none for any other kind. A stream gives its dictionary.
    std::optional<CosDict> dictOf(const CosObject& value) const;
    std::optional<CosArray> arrayOf(const CosObject& value) const;
    std::optional<double> numberOf(const CosObject& value) const;
    std::optional<std::string> nameOf(const CosObject& value) const;
    std::optional<CosString> stringOf(const CosObject& value) const;
    std::optional<bool> boolOf(const CosObject& value) const;
    // The resolved array's elements as numbers (indirect ones resolved, others count as 0); none
    // when it is no array or has fewer than minLength elements.
    std::optional<std::vector<double>> numbers(const CosObject& value, std::size_t minLength = 0) const;
    // The decoded data of the stream the value resolves to; none when it is no stream. Decoding
    // errors propagate (CosFormatException).
    std::optional<Bytes> streamData(const CosObject& value) const;

    // Pages (as parsed: the editor never adds or removes pages). An index outside the list
    // throws std::out_of_range "page index".
    const std::vector<CosPage>& pages() const { return document_->pages(); }
    // The crop box [x0, y0, x1, y1], before rotation.
    PageBox pageBox(std::size_t index) const;
    // The page's changed dictionary when there is one, else the parsed one.
    CosDict pageDict(std::size_t index) const;
    // The current /Annots elements as stored when /Annots resolves to an array, else empty.
    std::vector<CosObject> annotEntries(std::size_t index) const;

    // The catalog through the changes; PdfFormatException "no document catalog" when it does not
    // resolve to a dictionary.
    CosDict catalog() const;
    // The trailer's Root; PdfFormatException "trailer /Root is not a ref" otherwise.
    CosRef catalogRef() const;
    void updateCatalog(const CosEntries& entries);

    // Takes the next free number and stores null under it.
    CosRef reserve();
    CosRef add(CosObject object);
    // A new stream of the zlib-compressed bytes whose dictionary is the entries with /Filter
    // /FlateDecode (any other filter and its /DecodeParms dropped).
    CosRef addStream(const CosDict& entries, std::span<const std::uint8_t> bytes);
    CosRef addStream(const CosDict& entries, std::string_view bytes);
    void replace(const CosRef& ref, CosObject object);
    // A dictionary gets the entries applied (withEntries); a stream keeps its data and gets its
    // dictionary so changed. Anything else: std::logic_error "object N is not a dictionary".
    void updateDict(const CosRef& ref, const CosEntries& entries);

    // The input bytes unchanged when nothing changed, else the input followed by one incremental
    // update holding every changed and new object. Fails like IncrementalUpdate::build.
    Bytes save(PdfClock clock = {}) const;

    // Page operations.
    CosRef pageRef(std::size_t index) const;
    void updatePage(std::size_t index, const CosEntries& entries);
    // Writes /Annots: into the array object when /Annots is a reference to an array, else as a
    // direct array in the page (removed when the list is empty).
    void setAnnots(std::size_t index, std::vector<CosObject> elements);
    void addAnnot(std::size_t index, const CosRef& annot);
    // Keeps the /Annots elements that are not references to the numbers (generations ignored).
    void removeAnnotRefs(std::size_t index, const std::unordered_set<std::uint32_t>& numbers);
    // A writable copy of the page's own /Resources, else of its inherited resources.
    PageResources resources(std::size_t index) const;
    // The page's content streams decoded, each followed by LF; a stream that fails to decode
    // gives only its LF.
    Bytes pageContent(std::size_t index) const;
    // Appends operators that run in the page's initial graphics state: the existing content is
    // wrapped in q ... Q (closing every q it leaves open) and the operators follow in a new
    // stream. The text is written byte for byte. With resources, the page gets their dictionary.
    void appendContent(std::size_t index, std::string_view operators);
    void appendContent(std::size_t index, std::string_view operators, const PageResources& resources);

private:
    struct Snapshot {
        std::map<std::uint32_t, CosObject> changes;
        std::uint32_t next;
    };

    const CosPage& page(std::size_t index) const;
    // The page's /Contents elements as stored (references stay references).
    std::vector<CosObject> contentRefs(std::size_t index) const;
    void appendContentWith(std::size_t index, std::string_view operators, const PageResources* resources);
    CosFilters::Resolver resolver() const;

    std::shared_ptr<CosDocument> document_;
    std::map<std::uint32_t, CosObject> changes_;
    std::uint32_t next_ = 0;
};

}  // namespace quorvel::pdf
