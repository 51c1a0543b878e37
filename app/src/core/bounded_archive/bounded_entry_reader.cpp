#include "core/bounded_archive/bounded_entry_reader.h"

#include <algorithm>
#include <span>
#include <string>

#include "core/bounded_archive/inflate_capped.h"
#include "zip/checksums.h"
#include "zip/errors.h"
#include "zip/zip_entry_source.h"

namespace quorvel::bounded_archive {
namespace {

zip::ZipLimitException pastLimit() { return zip::ZipLimitException(std::string(kEntryInflatesPastLimit)); }

// Inflated or copied data is only handed out when it is what the archive declared.
void verify(zip::ZipEntry& entry, const std::shared_ptr<const zip::Bytes>& bytes) {
    const zip::ZipEntrySource* source = entry.source();
    if (source == nullptr) {
        return;
    }
    if (bytes->size() != source->size) {
        throw zip::ZipFormatException(entry.name() + ": inflates to " + std::to_string(bytes->size()) +
                                      " bytes, not the declared " + std::to_string(source->size));
    }
    if (!entry.verifyContent(bytes)) {
        throw zip::ZipFormatException(entry.name() + ": CRC-32 mismatch");
    }
}

std::shared_ptr<const zip::Bytes> readDeflated(zip::ZipEntry& entry, std::uint64_t cap) {
    if (auto sound = entry.readSound(cap)) {
        return sound;
    }
    std::shared_ptr<const zip::Bytes> bytes;
    try {
        bytes = entry.readWith([cap](std::span<const std::uint8_t> raw) { return inflateCapped(raw, cap); });
    } catch (const zip::ZipFormatException& e) {
        throw zip::ZipFormatException(entry.name() + ": " + e.message());
    }
    verify(entry, bytes);
    return bytes;
}

std::shared_ptr<const zip::Bytes> readStored(zip::ZipEntry& entry, std::uint64_t cap) {
    auto bytes = entry.readWith([cap](std::span<const std::uint8_t> raw) {
        if (raw.size() > cap) {
            throw pastLimit();
        }
        return zip::Bytes(raw.begin(), raw.end());
    });
    verify(entry, bytes);
    return bytes;
}

}  // namespace

std::shared_ptr<const zip::Bytes> readBoundedEntry(zip::ZipEntry& entry, ZipBudget& budget) {
    const std::uint64_t declared = entry.size();
    if (declared > budget.maxEntryBytes) {
        throw zip::ZipLimitException(entry.name() + " declares " + std::to_string(declared) + " bytes");
    }
    const std::uint64_t cap = std::min(budget.maxEntryBytes, budget.maxTotalBytes);
    if (entry.isEncrypted()) {
        throw zip::ZipEncryptedException(entry.name() + " is encrypted", false);
    }

    std::shared_ptr<const zip::Bytes> result;
    if (!entry.compressedData()) {
        const zip::ZipEntrySource* source = entry.source();
        if (source != nullptr && source->problem) {
            throw zip::ZipFormatException(entry.name() + ": " + *source->problem);
        }
        result = entry.heldContent() ? entry.heldContent() : std::make_shared<const zip::Bytes>();
        if (result->size() > cap) {
            throw pastLimit();
        }
    } else if (entry.method() == zip::kMethodDeflated) {
        result = readDeflated(entry, cap);
    } else if (entry.method() != zip::kMethodStored) {
        throw zip::ZipUnsupportedException(entry.name() + ": compression method " + std::to_string(entry.method()));
    } else {
        result = readStored(entry, cap);
    }
    budget.maxTotalBytes -= result->size();
    return result;
}

}  // namespace quorvel::bounded_archive
