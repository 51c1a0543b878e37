#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zip/zip_bytes.h"
#include "zip/zip_date_time.h"
#include "zip/zip_entry_source.h"

namespace quorvel::zip {

class ZipEntry;

// Room behind the content in a buffer for the platform-verified inflater (its sentinel).
inline constexpr std::size_t kNativeInflateSlack = 16;

// Options of a new entry made from bytes.
struct ZipEntryOptions {
    // An earlier version of this entry whose DEFLATE stream the writer may revise.
    std::shared_ptr<const ZipEntry> basis;
    // Deflate the entry when written (only when that makes it smaller).
    bool compress = true;
    std::optional<ZipDateTime> lastModified;
};

// One entry of a ZipArchive: made from bytes, or decoded from an archive and read lazily (the
// content is decrypted, inflated and checked when first asked for). Copies share the decoded
// source and the held content. Reading changes the entry and its archive's running total, so an
// entry is used by one thread at a time.
class ZipEntry {
public:
    using Decoder = std::function<Bytes(std::span<const std::uint8_t>)>;

    ZipEntry(std::string name, Bytes data, ZipEntryOptions options = {});
    ZipEntry(std::string name, std::shared_ptr<const Bytes> data, ZipEntryOptions options = {});

    // A new entry holding the UTF-8 bytes of text, compressed, without a time.
    static ZipEntry string(std::string name, std::string_view text);

    // The reader's constructor for an entry of a decoded archive.
    static ZipEntry decoded(std::string name, std::string comment, std::shared_ptr<const ZipEntrySource> source,
                            std::optional<std::uint32_t> mode);

    // The name as stored ("/"-separated); the key of the archive's index.
    const std::string& name() const { return name_; }
    // New entry: deflate it when written. Decoded entry: its stored method is not 0.
    bool compress() const { return compress_; }
    const std::string& comment() const { return comment_; }
    void setComment(std::string comment) { comment_ = std::move(comment); }
    // Unix mode bits (decoded from a Unix or OS X host, or set by the caller).
    std::optional<std::uint32_t> mode() const { return mode_; }
    void setMode(std::optional<std::uint32_t> mode) { mode_ = mode; }
    const std::shared_ptr<const ZipEntry>& basis() const { return basis_; }

    // The held content's length, else the declared size, else 0.
    std::uint64_t size() const;
    bool isEncrypted() const;
    // The stored method (99 for AES), else 8 when compress is set and 0 when not.
    int method() const;
    // The name ends with "/", or the mode's type is a folder.
    bool isDirectory() const;
    // Resolved from the DOS stamp at first use for a decoded entry.
    std::optional<ZipDateTime> lastModified();

    // The uncompressed bytes; read at first use, then held. Throws the package's exceptions.
    const Bytes& content();
    // Reads without holding the content (counts toward the archive's total on every call); empty
    // bytes for an entry without a source.
    std::shared_ptr<const Bytes> read();

    // A view of the stored bytes (compressed, encrypted when the entry is), or none without a
    // source or when the source records a problem.
    std::optional<std::span<const std::uint8_t>> compressedData() const;
    // Hands the stored bytes to decode (for example an inflater with the caller's own budget) and
    // returns its result without checking it; verifyContent checks it afterwards.
    std::shared_ptr<const Bytes> readWith(const Decoder& decode);
    // The content through the platform-verified inflater when the entry qualifies, else none.
    // Never throws, neither holds the content nor counts it.
    std::shared_ptr<const Bytes> readSound(std::uint64_t maxBytes);
    // Whether bytes (the very buffer the last readWith or readSound returned) match the declared
    // size and CRC-32.
    bool verifyContent(const std::shared_ptr<const Bytes>& bytes);

    // "ZipEntry(" name ", " size " bytes)"
    std::string toString() const;

    // What the writer reads of a decoded entry.
    const ZipEntrySource* source() const { return source_.get(); }
    const std::shared_ptr<const ZipEntrySource>& sharedSource() const { return source_; }
    bool isVerified() const { return verified_; }
    const std::shared_ptr<const Bytes>& heldContent() const { return content_; }
    bool lastModifiedKnown() const { return lastModifiedKnown_; }

private:
    ZipEntry() = default;

    std::string name_;
    bool compress_ = true;
    std::optional<ZipDateTime> lastModified_;
    bool lastModifiedKnown_ = false;
    std::optional<std::uint32_t> mode_;
    std::string comment_;
    std::shared_ptr<const Bytes> content_;
    std::shared_ptr<const ZipEntrySource> source_;
    std::shared_ptr<const ZipEntry> basis_;
    bool verified_ = false;
    std::weak_ptr<const Bytes> lastRead_;
};

}  // namespace quorvel::zip
