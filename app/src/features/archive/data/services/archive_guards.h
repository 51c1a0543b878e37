#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "features/archive/data/services/archive_records.h"

namespace quorvel::archive {

// Holds counts against the limits, in this order: entries above maxEntries (tooManyEntries),
// expanded above maxExpandedBytes (tooLarge), and above ratioFloorBytes an archive of positive
// size whose size × maxRatio is below expanded (unsafeRatio). The failures carry no path.
void checkArchiveLimits(const ArchiveLimits& limits, std::int64_t archiveSize, std::int64_t entries,
                        std::int64_t expanded);

// Whether the ratio rule alone is broken (the third check above).
bool archiveRatioBroken(const ArchiveLimits& limits, std::int64_t archiveSize, std::int64_t expanded);

// The target paths of one extraction: the safe segments of each entry name under the root, a
// name already given out (compared in lower case, files and folders alike) getting " (2)",
// " (3)"... before its extension, so no entry overwrites an earlier one.
class ArchiveTargets {
public:
    // Throws ArchiveFailure unsafePath (path: the name) for an unsafe name or a target outside
    // root.
    std::string target(const std::string& root, std::string_view name);

private:
    std::unordered_set<std::string> used_;
};

}  // namespace quorvel::archive
