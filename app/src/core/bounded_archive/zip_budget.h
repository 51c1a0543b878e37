#pragma once

#include <cstdint>

namespace quorvel::bounded_archive {

// What the entries of one archive may still yield. One budget is shared by every entry of an
// archive; maxTotalBytes only goes down, by the size of every entry read.
struct ZipBudget {
    static constexpr std::uint64_t kDefaultMaxEntryBytes = 134217728;  // 128 MiB
    static constexpr std::uint64_t kDefaultMaxTotalBytes = 536870912;  // 512 MiB

    // The largest size one entry may have.
    std::uint64_t maxEntryBytes = kDefaultMaxEntryBytes;
    // The bytes the whole archive may still yield.
    std::uint64_t maxTotalBytes = kDefaultMaxTotalBytes;

    friend bool operator==(const ZipBudget&, const ZipBudget&) = default;
};

}  // namespace quorvel::bounded_archive
