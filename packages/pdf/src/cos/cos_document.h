#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cos/cos_filters.h"
#include "cos/cos_object.h"
#include "cos/cos_page.h"
#include "cos/cos_xref.h"
#include "cos/inflate_session.h"
#include "security/standard_security_handler.h"

namespace quorvel::pdf {

// A parsed PDF file: the cross-reference (followed from the last startxref, or rebuilt by
// scanning when that is unusable), the trailer, lazily loaded and cached objects, the page tree
// and decryption through the standard security handler.
//
// The lazy caches make every member, const ones included, unsafe to call from two threads at
// once: a document is used by one thread at a time.
class CosDocument {
public:
    // Files shorter than this are not PDFs.
    static constexpr std::size_t kMinFileSize = 32;
    // "%PDF-" must start within this many bytes.
    static constexpr std::size_t kHeaderSearchBytes = 1024;
    // References followed by resolve() before giving up.
    static constexpr int kMaxResolveSteps = 32;
    // Objects loading other objects (a /Length, an object stream) nest at most this deep.
    static constexpr int kMaxLoadDepth = 16;
    // Most objects one object stream may hold.
    static constexpr std::int64_t kMaxObjectStreamObjects = 1'000'000;
    // Page-tree nesting and total page count.
    static constexpr int kMaxPageTreeDepth = 256;
    static constexpr std::size_t kMaxPages = 1'000'000;

    // Opens the bytes. Throws PdfFormatException "not a PDF (too short)" / "not a PDF (no %PDF-
    // header)"; PdfPasswordException when a password is needed or wrong; the security handler's
    // PdfUnsupportedEncryptionException / PdfCryptoException; other format errors unchanged; any
    // other failure as PdfFormatException "unreadable PDF (" + kind + ")".
    static CosDocument open(Bytes bytes, const std::optional<std::string>& password = std::nullopt);

    CosDocument(CosDocument&&) noexcept;
    CosDocument& operator=(CosDocument&&) noexcept;
    ~CosDocument();

    const Bytes& bytes() const noexcept;
    const CosDict& trailer() const noexcept;
    // The trailer's /Size (0 when absent).
    std::int64_t size() const;
    // True when the cross-reference was rebuilt by scanning the file.
    bool repaired() const noexcept;
    // The handler of an encrypted file; nullptr for a plain one.
    const StandardSecurityHandler* securityHandler() const noexcept;
    // Object numbers in the order the cross-reference lists them.
    const std::vector<std::uint32_t>& objectNumbers() const noexcept;
    const XrefMap& xref() const noexcept;

    // The object, loaded on first use and cached; none for a missing, free or unreadable entry and
    // for a number already being loaded further up the call chain.
    std::optional<CosObject> object(std::uint32_t number) const;
    // A direct object as it is; a reference followed at most 32 times. Never throws.
    std::optional<CosObject> resolve(const CosObject& value) const;
    std::optional<CosDict> resolveDict(const CosObject& value) const;    // a stream gives its dictionary
    std::optional<CosArray> resolveArray(const CosObject& value) const;
    std::optional<double> resolveNumber(const CosObject& value) const;

    // The trailer's Root as a dictionary; PdfFormatException "no document catalog" otherwise.
    CosDict catalog() const;

    // The pages in page-tree order, collected once. A tree without pages falls back to the
    // /Type /Page objects. PdfFormatException "unreadable page tree (" + kind + ")" when the tree
    // cannot be collected; the object layer's format errors pass unchanged.
    const std::vector<CosPage>& pages() const;
    // The page's content streams decoded and joined; throws when a part cannot be decoded.
    PageContent pageContent(const CosPage& page) const;

    // The stream's data through all its filters; fails like CosFilters::decode.
    Bytes streamData(const CosStream& stream) const;
    // An incremental inflater when the stream is plain Flate, else none.
    std::optional<InflateSession> streamSession(const CosStream& stream) const;
    // Resolves indirect filter parameters through this document.
    CosFilters::Resolver resolver() const;

private:
    struct State;
    explicit CosDocument(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace quorvel::pdf
