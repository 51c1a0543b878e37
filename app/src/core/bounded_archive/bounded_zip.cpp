#include "core/bounded_archive/bounded_zip.h"

#include <utility>

#include "core/bounded_archive/bounded_entry_reader.h"

namespace quorvel::bounded_archive {

BoundedZip BoundedZip::decode(std::shared_ptr<const zip::Bytes> bytes, std::uint64_t maxEntryBytes,
                              std::uint64_t maxTotalBytes, std::uint64_t maxEntries) {
    zip::ZipDecodeOptions options;
    options.limits.maxEntries = maxEntries;
    options.limits.maxEntryBytes = kDecoderMaxEntryBytes;
    options.limits.maxTotalBytes = kDecoderMaxTotalBytes;
    return BoundedZip(zip::decodeZip(std::move(bytes), options), ZipBudget{maxEntryBytes, maxTotalBytes});
}

BoundedZip BoundedZip::decode(zip::Bytes bytes, std::uint64_t maxEntryBytes, std::uint64_t maxTotalBytes,
                              std::uint64_t maxEntries) {
    return decode(std::make_shared<const zip::Bytes>(std::move(bytes)), maxEntryBytes, maxTotalBytes, maxEntries);
}

BoundedZip::BoundedZip(zip::ZipArchive archive, ZipBudget budget)
    : archive_(std::move(archive)),
      duplicateNames_(archive_.duplicates()),
      warnings_(archive_.notes()),
      budget_(budget) {
    names_.reserve(archive_.entries().size());
    for (const zip::ZipEntry& entry : archive_) {
        names_.push_back(entry.name());
    }
}

std::shared_ptr<const zip::Bytes> BoundedZip::read(std::string_view name) {
    if (const auto cached = cache_.find(name); cached != cache_.end()) {
        return cached->second;
    }
    zip::ZipEntry* entry = archive_.findFile(name);
    if (entry == nullptr || entry->isDirectory()) {
        return nullptr;
    }
    auto bytes = readBoundedEntry(*entry, budget_);
    cache_.emplace(std::string(name), bytes);
    return bytes;
}

bool BoundedZip::contains(std::string_view name) const { return archive_.findFile(name) != nullptr; }

}  // namespace quorvel::bounded_archive
