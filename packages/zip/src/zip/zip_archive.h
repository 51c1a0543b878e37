#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zip/zip_bytes.h"
#include "zip/zip_entry.h"
#include "zip/zip_entry_source.h"
#include "zip/zip_limits.h"

namespace quorvel::zip {

struct ZipDecodeOptions {
    ZipLimits limits;
    // Checked against every encrypted entry while decoding, used when entries are read.
    std::optional<std::string> password;
};

class ZipArchive;

// Decodes the bytes of a whole archive: the central directory (ZIP64 included; the end record
// is searched from the end and up to 8 candidates are tried), or, when no directory can be read,
// the local headers walked from the start. Entries are read lazily. Oddities it works around
// are recorded in notes(). Throws ZipFormatException, ZipLimitException, ZipUnsupportedException
// and, when a password is given that does not fit an encrypted entry, ZipEncryptedException
// "wrong password". The entries keep the bytes alive; they are never copied.
ZipArchive decodeZip(std::shared_ptr<const Bytes> bytes, const ZipDecodeOptions& options = {});
ZipArchive decodeZip(Bytes bytes, const ZipDecodeOptions& options = {});

// An archive in memory: its entries in order, one per distinct name. Decoded by decodeZip, or
// made empty and filled with addFile for the writer (encodeZip). Used by one thread at a time.
class ZipArchive {
public:
    // An empty archive with the default limits, no password and comment "".
    ZipArchive();

    std::span<ZipEntry> entries() { return entries_; }
    std::span<const ZipEntry> entries() const { return entries_; }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // The entry of exactly that name (case-sensitive), or null.
    ZipEntry* findFile(std::string_view name);
    const ZipEntry* findFile(std::string_view name) const;

    // Appends the entry, or replaces the entry of the same name in its place.
    void addFile(ZipEntry entry);

    const std::string& comment() const { return comment_; }
    void setComment(std::string comment) { comment_ = std::move(comment); }
    // One name for every decoded entry dropped because its name was already taken.
    const std::vector<std::string>& duplicates() const { return duplicates_; }
    // The oddities tolerated while decoding, in the order met.
    const std::vector<std::string>& notes() const { return notes_; }
    const ZipLimits& limits() const { return state_->limits; }
    const std::optional<std::string>& password() const { return state_->password; }
    // Uncompressed bytes produced so far for this archive's entries.
    std::uint64_t inflatedBytes() const { return state_->inflatedBytes; }

private:
    friend ZipArchive decodeZip(std::shared_ptr<const Bytes> bytes, const ZipDecodeOptions& options);

    explicit ZipArchive(std::shared_ptr<ZipReadState> state);

    std::shared_ptr<ZipReadState> state_;
    std::vector<ZipEntry> entries_;
    std::map<std::string, std::size_t, std::less<>> indexByName_;
    std::string comment_;
    std::vector<std::string> duplicates_;
    std::vector<std::string> notes_;
};

}  // namespace quorvel::zip
