#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "zip/zip_archive.h"
#include "zip/zip_bytes.h"
#include "zip/zip_crypto.h"
#include "zip/zip_date_time.h"
#include "zip/zip_entry.h"

namespace quorvel::zip {

// Receives every chunk of output in order.
using ZipSink = std::function<void(std::span<const std::uint8_t>)>;

struct ZipWriterOptions {
    // Entries without a time get 1 January 1980 instead of the current time.
    bool deterministic = false;
    // When set, every entry but folders is written AES-256 encrypted.
    std::optional<std::string> password;
    // The source of AES salts; the platform's secure source when empty.
    SecureRandom random;
    // The current local time, asked once per writer; ZipDateTime::now when empty.
    std::function<ZipDateTime()> clock;
};

// Writes a ZIP archive entry by entry to a sink without seeking back: each entry is prepared
// completely (sizes and CRC-32 known, no data descriptors) before its local header goes out, and
// the central directory is held until close. Unchanged decoded entries are copied with their
// compressed bytes and DOS stamp as they were; an entry is deflated only when that makes it
// smaller; a first entry named "mimetype" is stored; ZIP64 fields appear only where a value does
// not fit 32 bits. One thread at a time.
class ZipWriter {
public:
    static constexpr std::size_t kMaxHeaderText = 65535;

    explicit ZipWriter(ZipSink sink, ZipWriterOptions options = {});

    // Writes one entry. Throws std::logic_error "ZipWriter is closed", std::invalid_argument for
    // a name written twice (the name stays recorded even when a later step fails),
    // ZipLimitException for a name or comment over 65535 bytes, and the reading errors of a
    // decoded entry's content. A failed add emits nothing.
    void add(ZipEntry& entry);

    // Writes the central directory and the end records (the comment cut to 65535 bytes) and
    // returns the number of bytes written. Throws std::logic_error "ZipWriter is closed".
    std::uint64_t close(std::string_view comment = "");

    // Bytes given to the sink so far.
    std::uint64_t length() const { return length_; }

private:
    void emit(std::span<const std::uint8_t> bytes);
    ZipDateTime now();

    ZipSink sink_;
    bool deterministic_;
    std::optional<std::string> password_;
    SecureRandom random_;
    std::function<ZipDateTime()> clock_;
    Bytes central_;
    std::unordered_set<std::string> names_;
    std::uint64_t length_ = 0;
    std::uint64_t count_ = 0;
    bool closed_ = false;
    std::optional<ZipDateTime> now_;
};

// Writes every entry of the archive in order, closes with the archive's comment and returns the
// bytes.
Bytes encodeZip(ZipArchive& archive, const ZipWriterOptions& options = {});

}  // namespace quorvel::zip
