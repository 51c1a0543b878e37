#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cos/cos_document.h"
#include "cos/cos_object.h"

namespace quorvel::pdf {

// The current time; injected so writers can be deterministic in tests.
using PdfClock = std::function<std::chrono::system_clock::time_point()>;

// How a full rewrite lays out its file. A full rewrite of an encrypted document writes plaintext
// without /Encrypt (the parsed document decrypts on load); protecting is a separate step.
struct PdfWriteOptions {
    // Objects other than streams go into object streams of up to kObjectsPerStream objects.
    bool objectStreams = true;
    // A cross-reference stream instead of a classic table (implied by object streams).
    bool xrefStream = true;
    // Streams without a filter are Flate-compressed when that makes them smaller.
    bool compressStreams = false;
    // Objects with identical bytes are written once and references to the copies redirected.
    bool mergeIdentical = false;
    // The file identifier comes from the content instead of the clock, so equal input gives
    // equal bytes.
    bool deterministic = false;
    // The time the file identifier is derived from when not deterministic (default: system clock).
    PdfClock clock;

    static constexpr std::size_t kObjectsPerStream = 100;
};

// One object of a file being written.
struct PdfFileObject {
    CosRef ref;
    CosObject object;
};

// The header a full rewrite uses: "%PDF-1.7" with object streams or a cross-reference stream,
// "%PDF-1.4" with neither.
std::string headerFor(const PdfWriteOptions& options);

// Writes a complete file: the header line and a binary comment, the objects in the order given
// (ascending numbers expected), the cross-reference section and the trailer (its /Size set from
// the highest number). Nothing is renumbered here. With options.xrefStream the section is a
// Flate-compressed cross-reference stream; with options.objectStreams, objects of generation 0
// that are not streams (nor the trailer's /Encrypt) go into object streams numbered after the
// highest given number, followed by the cross-reference stream. Equal input gives equal bytes.
Bytes writePdfFile(std::string_view header, std::span<const PdfFileObject> objects, const CosDict& trailer,
                   const PdfWriteOptions& options);

// Writes bytes to a file atomically: a temporary file beside it, flushed and synced, then
// renamed over the target. Throws std::filesystem::filesystem_error or std::runtime_error.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// New and replaced objects appended to a parsed file as one update section. The section is a
// cross-reference stream when the file's last section is one, else a classic table. Objects of an
// encrypted file are encrypted with its security handler as they are written.
class IncrementalUpdate {
public:
    explicit IncrementalUpdate(const CosDocument& document, PdfClock clock = {});

    // Stores the object under the next free number (from the trailer's /Size), generation 0.
    CosRef add(CosObject object);
    // Stores the object under the number; a later call for the same number wins.
    void replace(std::uint32_t number, CosObject object);
    // A stream of the zlib-compressed bytes with the entries and /Filter /FlateDecode.
    static CosStream flateStream(std::span<const std::uint8_t> bytes, const CosDict& entries = {});

    // Makes the new trailer's /Info this reference instead of the old one.
    void setInfo(CosRef ref) { info_ = ref; }

    std::uint32_t nextNumber() const noexcept { return next_; }
    const std::map<std::uint32_t, CosObject>& objects() const noexcept { return objects_; }

    // The old bytes, LF when they do not end in one, the objects in number order, a
    // cross-reference section and a trailer with Size, Root, Info, Encrypt as before, Prev and a
    // new second file identifier. CosFormatException "the cross-reference table is damaged; an
    // incremental update would point into guessed offsets" for a repaired document.
    Bytes build() const;

private:
    const CosDocument* document_;
    PdfClock clock_;
    std::map<std::uint32_t, CosObject> objects_;
    std::uint32_t next_;
    std::optional<CosRef> info_;
};

class PdfWriter {
public:
    // The original bytes followed by one update that `fill` makes.
    static Bytes appendIncremental(const CosDocument& document, const std::function<void(IncrementalUpdate&)>& fill,
                                   PdfClock clock = {});
};

}  // namespace quorvel::pdf
