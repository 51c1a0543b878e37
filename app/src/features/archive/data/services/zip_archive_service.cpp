#include "features/archive/data/services/zip_archive_service.h"

#include <utility>

#include "features/archive/data/services/zip_entry_path.h"
#include "shared/utils/text_trim.h"
#include "zip/errors.h"
#include "zip/zip_archive.h"
#include "zip/zip_writer.h"

namespace quorvel::archive {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char kNoFiles[] = "Add at least one file to create a ZIP.";
constexpr char kTooManyFiles[] = "This ZIP contains too many files.";
constexpr char kInputTooLarge[] = "The selected files exceed the 512 MB on-device ZIP limit.";
constexpr char kNotCreated[] = "Quorvel could not create this ZIP.";
constexpr char kEmptyArchive[] = "The selected ZIP is empty.";
constexpr char kArchiveTooLarge[] = "This archive exceeds the 512 MB on-device ZIP limit.";
constexpr char kNotZip[] = "The selected file is not a valid ZIP.";
constexpr char kUnreadable[] = "The ZIP is damaged, unsupported, or requires a different password.";
constexpr char kTooManyEntries[] = "This archive has more than 10,000 entries and was blocked.";
constexpr char kSymbolicLink[] = "Symbolic links are not extracted for security reasons.";
constexpr char kExpandsTooFar[] = "The archive expands beyond the 2 GB safety limit.";
constexpr char kExtractedTooMuch[] = "Extraction exceeded the 2 GB safety limit.";
constexpr char kNoFilesInside[] = "This ZIP does not contain any files.";
constexpr char kUnsafeRatio[] = "The archive has an unsafe compression ratio and was blocked.";

constexpr std::uint32_t kModeTypeMask = 0xF000;
constexpr std::uint32_t kModeSymbolicLink = 0xA000;

// The limits given to the package's reader; the service checks its own tighter ones.
zip::ZipLimits readerLimits() {
    zip::ZipLimits limits;
    limits.maxEntries = 1048576;
    limits.maxEntryBytes = ZipArchiveService::kMaxExpandedBytes;
    limits.maxTotalBytes = ZipArchiveService::kMaxExpandedBytes;
    return limits;
}

std::optional<std::string> effectivePassword(const std::optional<std::string>& password) {
    if (!password) {
        return std::nullopt;
    }
    const std::string_view trimmed = trimWhiteSpace(*password);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

// A local header, an end record (an empty archive) or a split-archive marker.
bool hasZipSignature(const Bytes& bytes) {
    if (bytes.size() < 4 || bytes[0] != 0x50 || bytes[1] != 0x4B) {
        return false;
    }
    return (bytes[2] == 0x03 && bytes[3] == 0x04) || (bytes[2] == 0x05 && bytes[3] == 0x06) ||
           (bytes[2] == 0x07 && bytes[3] == 0x08);
}

zip::ZipArchive decode(const std::shared_ptr<const Bytes>& bytes, const std::optional<std::string>& password) {
    if (bytes->empty()) {
        throw ZipArchiveException(kEmptyArchive);
    }
    if (bytes->size() > ZipArchiveService::kMaxArchiveBytes) {
        throw ZipArchiveException(kArchiveTooLarge);
    }
    if (!hasZipSignature(*bytes)) {
        throw ZipArchiveException(kNotZip);
    }
    zip::ZipDecodeOptions options;
    options.limits = readerLimits();
    options.password = effectivePassword(password);
    try {
        return zip::decodeZip(bytes, options);
    } catch (const zip::ZipException&) {
        throw ZipArchiveException(kUnreadable);
    }
}

std::shared_ptr<const Bytes> share(std::span<const std::uint8_t> bytes) {
    return std::make_shared<const Bytes>(bytes.begin(), bytes.end());
}

std::shared_ptr<const Bytes> orEmpty(std::shared_ptr<const Bytes> bytes) {
    return bytes ? std::move(bytes) : std::make_shared<const Bytes>();
}

}  // namespace

std::vector<std::uint8_t> ZipArchiveService::create(const std::vector<ZipSourceFile>& files,
                                                    const std::optional<std::string>& password) const {
    if (files.empty()) {
        throw ZipArchiveException(kNoFiles);
    }
    if (files.size() > kMaxCreateFiles) {
        throw ZipArchiveException(kTooManyFiles);
    }
    std::uint64_t total = 0;
    for (const ZipSourceFile& file : files) {
        total += file.bytes.size();
    }
    if (total > kMaxCreateBytes) {
        throw ZipArchiveException(kInputTooLarge);
    }
    zip::ZipArchive archive;
    UniquePaths used;
    for (const ZipSourceFile& file : files) {
        archive.addFile(zip::ZipEntry(used.take(safeRelativePath(file.name)), file.bytes));
    }
    zip::ZipWriterOptions options;
    options.password = effectivePassword(password);
    Bytes bytes = zip::encodeZip(archive, options);
    if (bytes.empty()) {
        throw ZipArchiveException(kNotCreated);
    }
    return bytes;
}

ZipInspection ZipArchiveService::inspect(std::shared_ptr<const Bytes> bytes,
                                         const std::optional<std::string>& password) const {
    bytes = orEmpty(std::move(bytes));
    const zip::ZipArchive archive = decode(bytes, password);
    if (archive.entries().size() > kMaxArchiveEntries) {
        throw ZipArchiveException(kTooManyEntries);
    }
    ZipInspection inspection;
    for (const zip::ZipEntry& entry : archive) {
        if (entry.isDirectory()) {
            continue;
        }
        if (entry.mode() && (*entry.mode() & kModeTypeMask) == kModeSymbolicLink) {
            throw ZipArchiveException(kSymbolicLink);
        }
        std::string path = safeRelativePath(entry.name());
        inspection.totalBytes += entry.size();
        if (inspection.totalBytes > kMaxExpandedBytes) {
            throw ZipArchiveException(kExpandsTooFar);
        }
        inspection.entries.push_back({std::move(path), entry.size()});
    }
    if (inspection.entries.empty()) {
        throw ZipArchiveException(kNoFilesInside);
    }
    if (inspection.totalBytes > kMaxExpansionRatio * bytes->size()) {
        throw ZipArchiveException(kUnsafeRatio);
    }
    return inspection;
}

ZipInspection ZipArchiveService::inspect(std::span<const std::uint8_t> bytes,
                                         const std::optional<std::string>& password) const {
    return inspect(share(bytes), password);
}

std::vector<ExtractedZipFile> ZipArchiveService::extract(std::shared_ptr<const Bytes> bytes,
                                                         const std::optional<std::string>& password) const {
    bytes = orEmpty(std::move(bytes));
    inspect(bytes, password);
    zip::ZipArchive archive = decode(bytes, password);
    UniquePaths used;
    std::vector<ExtractedZipFile> files;
    std::uint64_t total = 0;
    for (zip::ZipEntry& entry : archive) {
        if (entry.isDirectory()) {
            continue;
        }
        std::string path = used.take(safeRelativePath(entry.name()));
        std::shared_ptr<const Bytes> content;
        try {
            content = entry.heldContent() ? entry.heldContent() : entry.read();
        } catch (const zip::ZipException&) {
            throw ZipArchiveException(kUnreadable);
        }
        total += content->size();
        if (total > kMaxExpandedBytes) {
            throw ZipArchiveException(kExtractedTooMuch);
        }
        files.push_back({std::move(path), *content});
    }
    return files;
}

std::vector<ExtractedZipFile> ZipArchiveService::extract(std::span<const std::uint8_t> bytes,
                                                         const std::optional<std::string>& password) const {
    return extract(share(bytes), password);
}

}  // namespace quorvel::archive
