#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "features/archive/data/services/archive_creation_item.h"
#include "features/archive/data/services/archive_records.h"
#include "features/archive/data/services/compression_level.h"

namespace quorvel::archive {

// Hands out top-level entry names that stay unique without regard to case: a repeated name gets
// " 2", " 3" before its extension (report.pdf -> report 2.pdf, .env -> .env 2).
class UniqueTopNames {
public:
    std::string take(const std::string& name);

private:
    std::unordered_set<std::string> taken_;
};

// Packs files and folders into a new ZIP, tar, tar.gz or gz archive on disk, streaming every
// source in 1 MiB chunks. Output goes to "<destination>.quorvel-partial" and is renamed into
// place only when complete; after a failure or cancellation nothing is left behind.
class ArchiveCreator {
public:
    using ProgressCallback = std::function<void(const ArchiveProgress&)>;

    static constexpr std::string_view kPartialSuffix = ".quorvel-partial";

    // Fails with ArchiveFailure (unsupportedMethod, empty, destinationExists, sourceMissing,
    // gzipNeedsOneFile, io) or ArchiveCancelled.
    ArchiveResult create(const std::vector<std::string>& sources, const std::string& destination, ArchiveFormat format,
                         CompressionLevel level, const ArchiveCancelToken& token,
                         const ProgressCallback& onProgress) const;

    // The planned entries in archive order. Links and special files are appended to skipped by
    // entry name; paths in excluded are left out; junk names are left out inside folders only.
    static std::vector<CreationItem> collect(const std::vector<std::string>& sources,
                                             const std::set<std::string>& excluded,
                                             std::vector<std::string>& skipped);

};

}  // namespace quorvel::archive
