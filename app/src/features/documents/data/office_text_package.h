#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/bounded_archive/zip_budget.h"
#include "zip/zip_archive.h"

namespace quorvel::documents {

// Limits of one office package read for text.
inline constexpr std::uint64_t kOfficePackageMaxEntries = 10000;
inline constexpr std::uint64_t kOfficePackageMaxEntryBytes = 33554432;   // 32 MiB
inline constexpr std::uint64_t kOfficePackageMaxTotalBytes = 100663296;  // 96 MiB

// A ZIP-based office package opened for text: the decoded directory and the one budget all its
// part reads draw on. Reads throw the ZIP package's exceptions (ZipLimitException when a part
// or the package passes its allowance).
class OfficeTextPackage {
public:
    // Decodes the directory. Throws ZipFormatException and friends for damage, and
    // ZipLimitException "more than 10000 entries".
    explicit OfficeTextPackage(std::string_view bytes);

    // The entry of exactly that name, or null.
    zip::ZipEntry* find(std::string_view name);
    // The names of all entries in directory order.
    std::vector<std::string> names() const;
    bool anyLowerNameStartsWith(std::string_view lowerPrefix) const;

    // The entries whose lower-cased name starts with the prefix and ends with ".xml" (both
    // without regard to case), by the number before ".xml" and then by lower-cased name, so
    // slide2.xml comes before slide10.xml.
    std::vector<zip::ZipEntry*> sortedParts(std::string_view prefix);

    // The raw bytes of one part, read within the package budget.
    std::string readPart(zip::ZipEntry& entry);

    const bounded_archive::ZipBudget& budget() const { return budget_; }

private:
    zip::ZipArchive archive_;
    bounded_archive::ZipBudget budget_{kOfficePackageMaxEntryBytes, kOfficePackageMaxTotalBytes};
};

// The number formed by the digits right before a final ".xml" of a lower-cased name; 0 when there
// are none or they do not fit.
std::uint64_t trailingXmlNumber(std::string_view lowerName);

}  // namespace quorvel::documents
