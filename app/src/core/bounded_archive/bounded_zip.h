#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/bounded_archive/bounded_archive.h"
#include "core/bounded_archive/zip_budget.h"
#include "zip/zip_archive.h"
#include "zip/zip_bytes.h"

namespace quorvel::bounded_archive {

// A ZIP archive opened in memory under limits on the entry count, the bytes of one entry and the
// bytes of all entries read, for untrusted packages. Each entry read is cached, so reading it
// again neither inflates nor charges the budget twice. One thread at a time.
class BoundedZip {
public:
    // Reads the directory under kDefaultMaxEntries-style entry limits and the 1 GiB / 4 GiB decoder
    // limits; throws the ZIP reader's errors (damage, limit, unsupported feature).
    static BoundedZip decode(std::shared_ptr<const zip::Bytes> bytes, std::uint64_t maxEntryBytes,
                             std::uint64_t maxTotalBytes, std::uint64_t maxEntries = kDefaultMaxEntries);
    static BoundedZip decode(zip::Bytes bytes, std::uint64_t maxEntryBytes, std::uint64_t maxTotalBytes,
                             std::uint64_t maxEntries = kDefaultMaxEntries);

    // Names met more than once and dropped by the reader (the first entry of a name is kept).
    const std::vector<std::string>& duplicateNames() const { return duplicateNames_; }
    // The reader's notes, such as "central directory unreadable".
    const std::vector<std::string>& warnings() const { return warnings_; }
    const ZipBudget& budget() const { return budget_; }

    // The entry's bytes; null for a missing name or a directory. Throws the errors of
    // readBoundedEntry; a failed read is not cached and may be tried again against what is left.
    std::shared_ptr<const zip::Bytes> read(std::string_view name);
    // Entry names in archive order, directories included.
    const std::vector<std::string>& names() const { return names_; }
    bool contains(std::string_view name) const;

private:
    explicit BoundedZip(zip::ZipArchive archive, ZipBudget budget);

    zip::ZipArchive archive_;
    std::vector<std::string> names_;
    std::vector<std::string> duplicateNames_;
    std::vector<std::string> warnings_;
    ZipBudget budget_;
    std::map<std::string, std::shared_ptr<const zip::Bytes>, std::less<>> cache_;
};

}  // namespace quorvel::bounded_archive
