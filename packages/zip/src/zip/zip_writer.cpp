#include "zip/zip_writer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "zip/checksums.h"
#include "zip/deflate.h"
#include "zip/errors.h"
#include "zip/native_inflate_io.h"
#include "zip/revision_deflate.h"


namespace quorvel::zip {
namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndRecordSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;

// Unix host, format version 6.3.
constexpr std::uint16_t kVersionMadeBy = 831;
constexpr std::uint16_t kVersionDefault = 20;
constexpr std::uint16_t kVersionZip64 = 45;
constexpr std::uint16_t kVersionAes = 51;

constexpr std::uint64_t kWide32 = 0xFFFFFFFF;
constexpr std::uint64_t kMaxEntriesWithoutZip64 = 0xFFFF;
constexpr std::uint16_t kExtraZip64 = 0x0001;
constexpr std::uint16_t kExtraAes = 0x9901;
constexpr std::uint16_t kAesExtraDataSize = 7;
constexpr std::uint8_t kAesStrength256 = 3;
constexpr std::uint16_t kAeOne = 1;
constexpr std::uint16_t kAeTwo = 2;
// Below this size an AES entry is written as AE-2 without its CRC-32, which would give the
// plain text of so short an entry away.
constexpr std::uint64_t kAeTwoBelow = 20;
constexpr std::uint64_t kZip64EndRecordRest = 44;
constexpr std::size_t kZip64LocatorLength = 20;

constexpr std::uint32_t kModeTypeMask = 0xF000;
constexpr std::uint32_t kModeDirectoryType = 0x4000;
constexpr std::uint32_t kModeFileType = 0x8000;
constexpr std::uint32_t kDefaultDirectoryMode = 040755;
constexpr std::uint32_t kDefaultFileMode = 0100644;
constexpr std::uint32_t kDosDirectoryAttribute = 0x10;

constexpr std::string_view kMimetypeName = "mimetype";

void put16(Bytes& out, std::uint64_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(Bytes& out, std::uint64_t value) {
    put16(out, value & 0xFFFF);
    put16(out, (value >> 16) & 0xFFFF);
}

void put64(Bytes& out, std::uint64_t value) {
    put32(out, value & 0xFFFFFFFF);
    put32(out, value >> 32);
}

std::uint32_t readLe32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

void putText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

bool hasHighByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

Bytes zip64Extra(std::initializer_list<std::uint64_t> values) {
    Bytes out;
    put16(out, kExtraZip64);
    put16(out, 8 * values.size());
    for (const std::uint64_t value : values) {
        put64(out, value);
    }
    return out;
}

// A revised DEFLATE stream for content that reuses the stream of the entry's earlier version,
// accepted only when the platform inflater proves it inflates to content.
std::optional<Bytes> revised(const std::shared_ptr<const ZipEntry>& basis, std::span<const std::uint8_t> content,
                             std::uint32_t crc) {
    if (!basis || basis->source() == nullptr) {
        return std::nullopt;
    }
    const ZipEntrySource& source = *basis->source();
    const auto stored = basis->compressedData();
    if (source.problem || source.method != kMethodDeflated || (source.flags & kFlagEncrypted) != 0 || !stored) {
        return std::nullopt;
    }
    return deflateRawRevision(*stored, static_cast<std::int64_t>(source.size), content,
                              [&](std::span<const std::uint8_t> candidate) {
                                  Bytes buffer(content.size() + kNativeInflateSlack);
                                  return inflateVerifiedNative(candidate, buffer, crc);
                              });
}

}  // namespace

ZipWriter::ZipWriter(ZipSink sink, ZipWriterOptions options)
    : sink_(std::move(sink)),
      deterministic_(options.deterministic),
      password_(std::move(options.password)),
      random_(std::move(options.random)),
      clock_(std::move(options.clock)) {}

void ZipWriter::emit(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    sink_(bytes);
    length_ += bytes.size();
}

ZipDateTime ZipWriter::now() {
    if (!now_) {
        now_ = clock_ ? clock_() : ZipDateTime::now();
    }
    return *now_;
}

void ZipWriter::add(ZipEntry& entry) {
    if (closed_) {
        throw std::logic_error("ZipWriter is closed");
    }
    const std::string& name = entry.name();
    if (!names_.insert(name).second) {
        throw std::invalid_argument("Invalid argument (entry): written twice: \"" + name + "\"");
    }
    const std::string& comment = entry.comment();
    std::uint16_t flags = hasHighByte(name) || hasHighByte(comment) ? kFlagUtf8 : 0;
    if (name.size() > kMaxHeaderText || comment.size() > kMaxHeaderText) {
        throw ZipLimitException("an entry name or comment of " + std::to_string(name.size()) + " / " +
                                std::to_string(comment.size()) + " bytes does not fit a ZIP header");
    }

    const ZipEntrySource* source = entry.source();
    std::optional<DosStamp> dos;
    if (!entry.lastModifiedKnown() && source != nullptr) {
        dos = source->keptDos();
    }
    if (!dos) {
        std::optional<ZipDateTime> time = entry.lastModified();
        if (!time) {
            time = deterministic_ ? ZipDateTime{} : now();
        }
        dos = dosStampOf(*time);
    }

    const bool mimetype = count_ == 0 && name == kMimetypeName;
    const bool keepable = source != nullptr && !entry.isEncrypted() &&
                          (source->method == kMethodStored ||
                           (source->method == kMethodDeflated && entry.compress() && !mimetype)) &&
                          !password_;

    // The data: a view of kept stored bytes, or owned bytes (content or its compression).
    std::span<const std::uint8_t> data;
    Bytes owned;
    std::shared_ptr<const Bytes> content;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    int method = kMethodStored;
    const bool folder = entry.isDirectory();
    if (folder) {
        // No data, size 0, CRC-32 0, stored.
    } else if (keepable && entry.isVerified() && !entry.heldContent()) {
        data = *entry.compressedData();
        method = source->method;
        size = source->size;
        crc = source->crc32;
    } else {
        content = entry.heldContent() ? entry.heldContent() : entry.read();
        crc = crc32(*content);
        if (keepable && source->size == content->size() && source->crc32 == crc) {
            data = *entry.compressedData();
            method = source->method;
            size = source->size;
        } else {
            size = content->size();
            data = *content;
            if (entry.compress() && !mimetype && !content->empty()) {
                std::optional<Bytes> deflated = revised(entry.basis(), *content, crc);
                if (!deflated) {
                    deflated = deflateRaw(*content);
                }
                if (deflated->size() < content->size()) {
                    owned = std::move(*deflated);
                    data = owned;
                    method = kMethodDeflated;
                }
            }
        }
    }

    std::uint16_t versionNeeded = kVersionDefault;
    std::uint32_t writtenCrc = crc;
    int methodField = method;
    Bytes aesExtra;
    if (password_ && !folder) {
        const bool small = size < kAeTwoBelow;
        const SecureRandom& random = random_ ? random_ : SecureRandom(secureRandomByte);
        Bytes encrypted = aesEncrypt(data, *password_, random);
        owned = std::move(encrypted);
        data = owned;
        put16(aesExtra, kExtraAes);
        put16(aesExtra, kAesExtraDataSize);
        put16(aesExtra, small ? kAeTwo : kAeOne);
        putText(aesExtra, "AE");
        aesExtra.push_back(kAesStrength256);
        put16(aesExtra, static_cast<std::uint64_t>(method));
        versionNeeded = kVersionAes;
        flags |= kFlagEncrypted;
        writtenCrc = small ? 0 : crc;
        methodField = kMethodAes;
    }

    const std::uint64_t offset = length_;
    const bool wideSizes = size >= kWide32 || data.size() >= kWide32;
    const bool wideOffset = offset >= kWide32;
    if (wideSizes || wideOffset) {
        versionNeeded = std::max(versionNeeded, kVersionZip64);
    }

    std::uint32_t mode = entry.mode().value_or(folder ? kDefaultDirectoryMode : kDefaultFileMode) & 0xFFFF;
    if ((mode & kModeTypeMask) == 0) {
        mode += folder ? kModeDirectoryType : kModeFileType;
    }
    const std::uint32_t externalAttributes = (mode << 16) + (folder ? kDosDirectoryAttribute : 0);

    const Bytes localZip64 = wideSizes ? zip64Extra({size, data.size()}) : Bytes();
    Bytes local;
    local.reserve(30 + name.size() + localZip64.size() + aesExtra.size());
    put32(local, kLocalHeaderSignature);
    put16(local, versionNeeded);
    put16(local, flags);
    put16(local, static_cast<std::uint64_t>(methodField));
    put16(local, dos->time);
    put16(local, dos->date);
    put32(local, writtenCrc);
    put32(local, wideSizes ? kWide32 : data.size());
    put32(local, wideSizes ? kWide32 : size);
    put16(local, name.size());
    put16(local, localZip64.size() + aesExtra.size());
    putText(local, name);
    local.insert(local.end(), localZip64.begin(), localZip64.end());
    local.insert(local.end(), aesExtra.begin(), aesExtra.end());

    Bytes centralZip64;
    if (wideSizes && wideOffset) {
        centralZip64 = zip64Extra({size, data.size(), offset});
    } else if (wideSizes) {
        centralZip64 = zip64Extra({size, data.size()});
    } else if (wideOffset) {
        centralZip64 = zip64Extra({offset});
    }
    Bytes central;
    central.reserve(46 + name.size() + centralZip64.size() + aesExtra.size() + comment.size());
    put32(central, kCentralHeaderSignature);
    put16(central, kVersionMadeBy);
    put16(central, versionNeeded);
    put16(central, flags);
    put16(central, static_cast<std::uint64_t>(methodField));
    put16(central, dos->time);
    put16(central, dos->date);
    put32(central, writtenCrc);
    put32(central, wideSizes ? kWide32 : data.size());
    put32(central, wideSizes ? kWide32 : size);
    put16(central, name.size());
    put16(central, centralZip64.size() + aesExtra.size());
    put16(central, comment.size());
    put16(central, 0);  // disk start
    put16(central, 0);  // internal attributes
    put32(central, externalAttributes);
    put32(central, wideOffset ? kWide32 : offset);
    putText(central, name);
    central.insert(central.end(), centralZip64.begin(), centralZip64.end());
    central.insert(central.end(), aesExtra.begin(), aesExtra.end());
    putText(central, comment);

    emit(local);
    emit(data);
    central_.insert(central_.end(), central.begin(), central.end());
    ++count_;
}

std::uint64_t ZipWriter::close(std::string_view comment) {
    if (closed_) {
        throw std::logic_error("ZipWriter is closed");
    }
    closed_ = true;
    const std::uint64_t directoryOffset = length_;
    emit(central_);
    const std::uint64_t directorySize = central_.size();
    const std::string_view kept = comment.substr(0, std::min(comment.size(), kMaxHeaderText));

    // A directory whose last bytes (a name or comment) read as a ZIP64 end locator would send
    // readers looking for a ZIP64 record: a real one puts a real locator in front of the end record.
    const bool locatorLookalike =
        central_.size() >= kZip64LocatorLength && readLe32(central_, central_.size() - kZip64LocatorLength) ==
                                                      kZip64LocatorSignature;
    Bytes tail;
    if (count_ >= kMaxEntriesWithoutZip64 || directoryOffset >= kWide32 || directorySize >= kWide32 ||
        locatorLookalike) {
        const std::uint64_t recordOffset = length_;
        put32(tail, kZip64EndRecordSignature);
        put64(tail, kZip64EndRecordRest);
        put16(tail, kVersionMadeBy);
        put16(tail, kVersionZip64);
        put32(tail, 0);  // this disk
        put32(tail, 0);  // directory disk
        put64(tail, count_);
        put64(tail, count_);
        put64(tail, directorySize);
        put64(tail, directoryOffset);
        put32(tail, kZip64LocatorSignature);
        put32(tail, 0);  // disk of the ZIP64 end record
        put64(tail, recordOffset);
        put32(tail, 1);  // number of disks
    }
    const std::uint64_t entries = std::min(count_, kMaxEntriesWithoutZip64);
    put32(tail, kEndRecordSignature);
    put16(tail, 0);
    put16(tail, 0);
    put16(tail, entries);
    put16(tail, entries);
    put32(tail, std::min(directorySize, kWide32));
    put32(tail, std::min(directoryOffset, kWide32));
    put16(tail, kept.size());
    putText(tail, kept);
    emit(tail);
    return length_;
}

Bytes encodeZip(ZipArchive& archive, const ZipWriterOptions& options) {
    Bytes out;
    ZipWriter writer([&out](std::span<const std::uint8_t> chunk) { out.insert(out.end(), chunk.begin(), chunk.end()); },
                     options);
    for (ZipEntry& entry : archive) {
        writer.add(entry);
    }
    writer.close(archive.comment());
    return out;
}

}  // namespace quorvel::zip
