#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "features/archive/data/services/archive_file_system.h"
#include "features/archive/data/services/archive_names.h"
#include "features/archive/data/services/archive_records.h"

namespace quorvel::archive {

// Largest pax or long-name header the reader collects.
inline constexpr std::int64_t kTarMaxExtendedHeaderBytes = 1048576;

// What a tar reader is given for one operation. With onList it lists (writes nothing); without
// it extracts into root.
struct TarReaderSetup {
    std::int64_t archiveSize = 0;  // compressed length for tar.gz; judged by the ratio rule
    ArchiveLimits limits;
    // The limit check of the archiver: (archiveSize, entries, expanded); throws ArchiveFailure.
    std::function<void(std::int64_t, std::int64_t, std::int64_t)> checkLimits;
    std::string root;
    std::vector<std::string>* skipped = nullptr;
    // The target rule of the archiver: (root, name) -> path inside root.
    std::function<std::string(const std::string&, std::string_view)> target;
    ArchiveEntrySelector include;  // empty: every entry
    std::function<void(ArchiveEntryInfo)> onList;
};

// Parses a tar stream (ustar, pax extended headers, GNU long names) fed in chunks of any size,
// holding at most one header block and one extended header in memory. Extraction writes each
// selected file straight from the fed chunks, creates folders and names links and other special
// entries in the skipped list; listing hands each entry to onList.
//
// Damaged headers, number fields out of range and limit breaches throw ArchiveFailure; a pax
// record length that is not ASCII throws ArchiveDataError; file steps throw ArchiveFileError.
// A stream that simply stops is not an error here: the caller judges cleanEnd() at the end.
class TarReader {
public:
    explicit TarReader(TarReaderSetup setup);
    ~TarReader();
    TarReader(const TarReader&) = delete;
    TarReader& operator=(const TarReader&) = delete;

    void feed(std::span<const std::uint8_t> chunk, const ArchiveCancelToken* token);
    // Closes the open output file, if any; may be called more than once.
    void close();

    // No entry data, header part or open file outstanding.
    bool cleanEnd() const { return remaining_ == 0 && headerFill_ == 0 && !output_; }
    bool ended() const { return ended_; }
    std::int64_t entryCount() const { return entryCount_; }
    std::int64_t bytesWritten() const { return bytesWritten_; }
    const std::optional<std::string>& currentName() const { return currentName_; }

private:
    enum class DataKind { none, file, pax, longName, skip };

    void onHeader();
    void begin(std::int64_t size);
    void data(std::span<const std::uint8_t> slice);
    void endData();
    void checkCounts() const;

    TarReaderSetup setup_;
    std::array<std::uint8_t, 512> header_{};
    std::size_t headerFill_ = 0;
    bool ended_ = false;
    std::int64_t remaining_ = 0;
    std::int64_t padding_ = 0;
    DataKind kind_ = DataKind::none;
    std::unique_ptr<ArchiveWriteFile> output_;
    std::optional<ArchiveTime> outputTime_;
    std::vector<std::uint8_t> collected_;
    std::map<std::string, std::string> pendingPax_;
    std::optional<std::string> pendingLongName_;
    std::int64_t entryCount_ = 0;
    std::int64_t bytesWritten_ = 0;
    std::optional<std::string> currentName_;
};

// The records of a pax extended header (later keys replace earlier ones). Exposed for tests.
std::map<std::string, std::string> parseTarPax(std::span<const std::uint8_t> bytes);

}  // namespace quorvel::archive
