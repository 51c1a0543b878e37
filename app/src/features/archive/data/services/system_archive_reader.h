#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "features/archive/data/services/archive_process_runner.h"
#include "features/archive/data/services/archive_records.h"
#include "features/archive/data/services/bsdtar_listing.h"

namespace quorvel::archive {

using ArchiveProgressCallback = std::function<void(const ArchiveProgress&)>;

// Time allowed for each listing run and for the extraction run of the tar program.
inline constexpr std::chrono::seconds kSystemListTimeout{120};
inline constexpr std::chrono::seconds kSystemExtractTimeout{1800};
// Output limits of the version probe and of the extraction run.
inline constexpr std::size_t kSystemVersionOutputBytes = 65536;
inline constexpr std::chrono::seconds kSystemVersionTimeout{10};
inline constexpr std::size_t kSystemExtractOutputBytes = 1048576;
// Listing output allowed per permitted entry (at least kSystemExtractOutputBytes).
inline constexpr std::size_t kSystemListBytesPerEntry = 4096;
// How often the growing temporary folder of an extraction is measured.
inline constexpr std::chrono::milliseconds kSystemMeasureInterval{400};

// Lists and extracts 7z and RAR archives through the system's bsdtar. The program never writes
// into the destination: it extracts into a private temporary folder that is measured against
// the limits while it runs; then only plain files and folders whose real paths lie inside it are
// copied, under cleaned names, into a hidden staging folder that is renamed to the destination.
// Every run gets LC_ALL=C.UTF-8, so its output is UTF-8.
class SystemArchiveReader {
public:
    struct Setup {
        ArchiveLimits limits;
        const ArchiveProcessRunner* runner = &IoArchiveProcessRunner::standard();
        // Where the program is looked up (its PATH); the process environment when none.
        std::optional<ArchiveProcessRunner::Environment> environment;
        std::chrono::milliseconds listTimeout = kSystemListTimeout;
        std::chrono::milliseconds extractTimeout = kSystemExtractTimeout;
        // The program paths to try instead of candidates(environment).
        std::optional<std::vector<std::string>> toolCandidates;
    };

    explicit SystemArchiveReader(Setup setup);

    // Failures: ArchiveFailure, ArchiveCancelled. token may be null.
    ArchiveListing list(const std::string& archivePath, const ArchiveCancelToken* token, ArchiveFormat format) const;

    ExtractResult extract(const std::string& archivePath, const ArchiveCancelToken* token, ArchiveFormat format,
                          const std::string& destination, const ArchiveProgressCallback& onProgress,
                          const std::optional<std::set<std::string>>& only) const;

    // The first candidate that runs, answers "--version" with exit code 0 and names bsdtar.
    std::optional<BsdtarTool> locate() const;

    // The program paths tried in order: "bsdtar" in each folder of PATH, then the usual system
    // folders.
    static std::vector<std::string> candidates(const ArchiveProcessRunner::Environment& environment);

private:
    BsdtarTool toolFor(ArchiveFormat format) const;
    void check(const ArchiveProcessResult& result, const ArchiveCancelToken* token, const std::string& archivePath) const;
    std::optional<ArchiveProblem> risk(const std::vector<ArchiveEntryInfo>& entries, std::int64_t archiveLength) const;

    Setup setup_;
};

}  // namespace quorvel::archive
