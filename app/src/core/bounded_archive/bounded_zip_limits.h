#pragma once

#include <cstdint>

namespace quorvel::bounded_archive {

// The limits each opener of an untrusted package chooses for BoundedZip::decode.
struct BoundedZipLimits {
    std::uint64_t maxEntryBytes;
    std::uint64_t maxTotalBytes;
    std::uint64_t maxEntries;
};

// A sealed envelope package.
inline constexpr BoundedZipLimits kSealedEnvelopeLimits{268435456, 268435456, 4096};
// Probing a DOCX for an envelope.
inline constexpr BoundedZipLimits kEnvelopeProbeLimits{16777216, 67108864, 4096};
// Importing a Photoshop package (its defaults; callers may change them).
inline constexpr BoundedZipLimits kPhotoshopPackageLimits{268435456, 536870912, 1000};
// The file properties of an office file, which read "docProps/app.xml".
inline constexpr BoundedZipLimits kOfficePropertiesLimits{4194304, 8388608, 10000};

}  // namespace quorvel::bounded_archive
