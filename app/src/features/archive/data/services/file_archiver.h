#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "features/archive/data/services/archive_names.h"
#include "features/archive/data/services/archive_process_runner.h"
#include "features/archive/data/services/archive_records.h"
#include "features/archive/data/services/system_archive_reader.h"

namespace quorvel::archive {

// Copies an archive's origin mark onto what an extraction created (archive path, markEveryFile,
// created path). Must never throw.
using ArchiveOriginMarker = std::function<void(const std::string&, bool, const std::string&)>;

// The archive tool's engine on disk: extracts and lists ZIP, tar, tar.gz and gz files itself and
// hands 7z and RAR to the system archive reader. It holds only its limits; every operation
// builds its own working state, so one archiver serves several operations, each on the thread
// that calls it (extraction belongs on an archive job's worker).
class FileArchiver {
public:
    explicit FileArchiver(ArchiveLimits limits = ArchiveLimits::defaults(), ArchiveOriginMarker marker = {},
                          const ArchiveProcessRunner* runner = &IoArchiveProcessRunner::standard());

    const ArchiveLimits& limits() const { return limits_; }

    // Extracts into into (a new folder; for gz a new file), which must not exist. Output goes to
    // a hidden partial path beside it that is renamed into place only when complete and removed
    // after any failure. format none: detected from the archive's name. only: the entry names
    // (folders select everything under them) to extract; none extracts all.
    // Failures: ArchiveFailure, ArchiveCancelled.
    ExtractResult extract(const std::string& archivePath, const std::string& into, const ArchiveCancelToken& token,
                          std::optional<ArchiveFormat> format = std::nullopt, bool markEveryFile = false,
                          const ArchiveProgressCallback& onProgress = {},
                          const std::optional<std::set<std::string>>& only = std::nullopt) const;

    // What the archive holds and the first problem extracting it would meet (reported in the
    // listing, not thrown). Damaged structures still throw ArchiveFailure.
    ArchiveListing list(const std::string& archivePath, std::optional<ArchiveFormat> format = std::nullopt) const;

    // The listing of these entries with its problem judged against the limits.
    ArchiveListing judgeListing(ArchiveFormat format, std::int64_t archiveBytes,
                                std::vector<ArchiveEntryInfo> entries) const;

private:
    SystemArchiveReader systemReader() const;
    struct Counts {
        std::int64_t entries = 0;
        std::int64_t bytes = 0;
    };
    Counts extractZip(const std::string& archivePath, const std::string& partial, std::vector<std::string>& skipped,
                      const ArchiveProgressCallback& onProgress, const ArchiveCancelToken& token,
                      const ArchiveEntrySelector& selector) const;
    Counts extractTar(const std::string& archivePath, bool gzipped, const std::string& partial,
                      std::vector<std::string>& skipped, const ArchiveProgressCallback& onProgress,
                      const ArchiveCancelToken& token, const ArchiveEntrySelector& selector) const;
    Counts extractGzip(const std::string& archivePath, const std::string& partial,
                       const ArchiveProgressCallback& onProgress, const ArchiveCancelToken& token) const;

    ArchiveLimits limits_;
    ArchiveOriginMarker marker_;
    const ArchiveProcessRunner* runner_;
};

}  // namespace quorvel::archive
