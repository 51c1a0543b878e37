#pragma once

#include <cstdint>
#include <optional>

namespace quorvel::zip {

// The limits a decoded archive enforces on hostile input: entry count while decoding, sizes and
// expansion while its entries are read.
struct ZipLimits {
    static constexpr std::uint64_t kDefaultMaxEntries = 1048576;
    static constexpr std::uint64_t kDefaultMaxEntryBytes = 1073741824;  // 1 GiB
    static constexpr std::uint64_t kDefaultMaxTotalBytes = 4294967296;  // 4 GiB

    // Most entries a decoded archive may hold.
    std::uint64_t maxEntries = kDefaultMaxEntries;
    // Most uncompressed bytes of one entry.
    std::uint64_t maxEntryBytes = kDefaultMaxEntryBytes;
    // Most uncompressed bytes inflated from one archive, all reads together.
    std::uint64_t maxTotalBytes = kDefaultMaxTotalBytes;
    // Largest allowed ratio of uncompressed to compressed size; none for no limit.
    std::optional<std::uint64_t> maxRatio;

    friend bool operator==(const ZipLimits&, const ZipLimits&) = default;
};

}  // namespace quorvel::zip
