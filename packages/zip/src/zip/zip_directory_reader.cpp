#include "zip/zip_directory_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "zip/checksums.h"
#include "zip/errors.h"
#include "zip/inflate.h"
#include "zip/zip_byte_reader.h"
#include "zip/zip_names.h"

namespace quorvel::zip {
namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndRecordSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kDataDescriptorSignature = 0x08074b50;

constexpr std::int64_t kEndRecordLength = 22;
constexpr std::int64_t kMaxCommentLength = 65535;
constexpr std::int64_t kZip64LocatorLength = 20;
constexpr std::int64_t kZip64EndRecordLength = 56;
// Positions searched backwards for a ZIP64 end record whose recorded offset is wrong.
constexpr std::int64_t kZip64SearchSpan = 4096;
constexpr std::size_t kMaxEndCandidates = 8;
constexpr std::int64_t kCentralHeaderLength = 46;
constexpr std::int64_t kLocalHeaderLength = 30;
constexpr std::int64_t kSignedDescriptorLength = 16;
// Bytes a data descriptor (with signature, ZIP64 form) may occupy after an entry's data.
constexpr std::int64_t kDescriptorSlack = 24;

constexpr std::uint16_t kExtraZip64 = 0x0001;
constexpr std::uint16_t kExtraUnicodePath = 0x7075;
constexpr std::uint16_t kExtraAes = 0x9901;
constexpr std::uint32_t kWide32 = 0xFFFFFFFF;
constexpr std::uint16_t kWide16 = 0xFFFF;

constexpr int kHostUnix = 3;
constexpr int kHostOsX = 19;

enum class ExtraMode { Central, Local };

std::uint32_t le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

class DirectoryReader {
public:
    explicit DirectoryReader(std::shared_ptr<ZipReadState> state)
        : state_(std::move(state)), bytes_(*state_->bytes), reader_(bytes_) {}

    ZipDirectory read() {
        std::optional<ZipFormatException> failure;
        try {
            readCentral();
            return std::move(out_);
        } catch (const ZipOutOfRange&) {
            failure.emplace("damaged archive");
        } catch (const ZipFormatException& e) {
            failure.emplace(e);
        }
        clear();
        try {
            readLocal();
        } catch (const ZipOutOfRange&) {
            clear();
        }
        if (out_.entries.empty()) {
            throw *failure;
        }
        out_.notes.emplace_back("central directory unreadable");
        return std::move(out_);
    }

private:
    struct Span {
        std::int64_t start;
        std::int64_t end;
        bool describedData;
    };

    void clear() {
        out_ = ZipDirectory{};
        names_.clear();
        directoryStart_ = 0;
        displacement_ = 0;
    }

    // The first entry of a name wins; later ones are only listed.
    void add(ZipEntry entry) {
        if (!names_.insert(entry.name()).second) {
            out_.duplicates.push_back(entry.name());
            return;
        }
        out_.entries.push_back(std::move(entry));
    }

    // ---- End record and central directory -------------------------------------------------

    void readCentral() {
        const std::int64_t length = reader_.length();
        std::vector<std::int64_t> candidates;
        const std::int64_t lowest = std::max<std::int64_t>(0, length - kEndRecordLength - kMaxCommentLength);
        for (std::int64_t pos = length - kEndRecordLength; pos >= lowest; --pos) {
            if (bytes_[static_cast<std::size_t>(pos)] == 0x50 && reader_.u32(pos) == kEndRecordSignature &&
                pos + kEndRecordLength + reader_.u16(pos + 20) <= length) {
                candidates.push_back(pos);
            }
        }
        if (candidates.empty()) {
            throw ZipFormatException("not a ZIP archive (no end record)");
        }
        std::optional<ZipFormatException> first;
        const std::size_t tries = std::min(candidates.size(), kMaxEndCandidates);
        for (std::size_t i = 0; i < tries; ++i) {
            try {
                readCentralAt(candidates[i]);
                return;
            } catch (const ZipFormatException& e) {
                clear();
                if (!first) {
                    first.emplace(e);
                }
            }
        }
        throw *first;
    }

    void readCentralAt(std::int64_t end) {
        const std::int64_t length = reader_.length();
        const std::uint16_t total16 = reader_.u16(end + 10);
        const std::uint32_t size32 = reader_.u32(end + 12);
        const std::uint32_t offset32 = reader_.u32(end + 16);
        const std::uint16_t commentLength = reader_.u16(end + 20);

        std::int64_t directoryEnd = end;
        std::int64_t total = total16;
        std::int64_t size = size32;
        std::int64_t offset = offset32;
        if (end >= kZip64LocatorLength && reader_.u32(end - kZip64LocatorLength) == kZip64LocatorSignature) {
            const std::int64_t zip64 = findZip64EndRecord(end);
            const std::uint32_t thisDisk = reader_.u32(zip64 + 16);
            const std::uint32_t directoryDisk = reader_.u32(zip64 + 20);
            if (thisDisk != directoryDisk && directoryDisk != 0) {
                throw ZipUnsupportedException("archive split across disks");
            }
            const auto total64 = static_cast<std::int64_t>(reader_.u64(zip64 + 32));
            const auto size64 = static_cast<std::int64_t>(reader_.u64(zip64 + 40));
            const auto offset64 = static_cast<std::int64_t>(reader_.u64(zip64 + 48));
            total = total16 == kWide16 ? total64 : std::max<std::int64_t>(total16, total64);
            size = size32 == kWide32 ? size64 : std::max<std::int64_t>(size32, size64);
            offset = offset32 == kWide32 ? offset64 : std::max<std::int64_t>(offset32, offset64);
            directoryEnd = zip64;
        } else if ((reader_.u16(end + 4) != 0 || reader_.u16(end + 6) != 0) && total16 != reader_.u16(end + 8)) {
            throw ZipUnsupportedException("archive split across disks");
        }

        if (directoryEnd < size) {
            throw ZipFormatException("central directory larger than the file");
        }
        const std::int64_t start = directoryEnd - size;
        const std::int64_t displacement = start - offset;
        if (displacement < 0) {
            throw ZipFormatException("central directory outside the file");
        }
        if (total * kCentralHeaderLength > size) {
            throw ZipFormatException("central directory too small");
        }
        if (static_cast<std::uint64_t>(total) > state_->limits.maxEntries) {
            throw ZipLimitException("more than " + std::to_string(state_->limits.maxEntries) + " entries");
        }
        directoryStart_ = start;
        displacement_ = displacement;

        if (displacement > 0) {
            out_.notes.emplace_back("data before the archive");
        }
        if (end + kEndRecordLength + commentLength < length) {
            out_.notes.emplace_back("data after the archive");
        }
        if (commentLength > 0) {
            out_.comment = decodeZipText(reader_.slice(end + kEndRecordLength, commentLength), false);
        }

        std::int64_t pos = start;
        for (std::int64_t i = 0; i < total; ++i) {
            pos = readCentralHeader(pos, directoryEnd);
        }
        if (pos != directoryEnd) {
            out_.notes.emplace_back("data inside the central directory");
        }
        refuseOverlapsAndNoteGaps();
    }

    // The ZIP64 end record that the locator before `end` points to, or the one found by its
    // stated size ending right at the locator.
    std::int64_t findZip64EndRecord(std::int64_t end) {
        const std::int64_t locator = end - kZip64LocatorLength;
        const auto recorded = static_cast<std::int64_t>(reader_.u64(end - 12));
        if (recorded + kZip64EndRecordLength <= locator && reader_.u32(recorded) == kZip64EndRecordSignature) {
            return recorded;
        }
        const std::int64_t lowest = end - kZip64LocatorLength - kZip64EndRecordLength - kZip64SearchSpan;
        for (std::int64_t n = locator - kZip64EndRecordLength; n >= 0 && n >= lowest; --n) {
            if (bytes_[static_cast<std::size_t>(n)] == 0x50 && reader_.u32(n) == kZip64EndRecordSignature &&
                n + 12 + static_cast<std::int64_t>(reader_.u64(n + 4)) == locator) {
                return n;
            }
        }
        throw ZipFormatException("ZIP64 end record missing");
    }

    // Reads the header at pos and answers where the next one starts.
    std::int64_t readCentralHeader(std::int64_t pos, std::int64_t directoryEnd) {
        if (pos + kCentralHeaderLength > directoryEnd || reader_.u32(pos) != kCentralHeaderSignature) {
            throw ZipFormatException("damaged central directory");
        }
        auto source = std::make_shared<ZipEntrySource>();
        source->archive = state_;
        source->versionMadeBy = reader_.u16(pos + 4);
        source->flags = reader_.u16(pos + 8);
        source->method = reader_.u16(pos + 10);
        source->dosTime = reader_.u16(pos + 12);
        source->dosDate = reader_.u16(pos + 14);
        source->crc32 = reader_.u32(pos + 16);
        source->compressedSize = reader_.u32(pos + 20);
        source->size = reader_.u32(pos + 24);
        const std::uint16_t nameLength = reader_.u16(pos + 28);
        const std::uint16_t extraLength = reader_.u16(pos + 30);
        const std::uint16_t commentLength = reader_.u16(pos + 32);
        source->externalAttributes = reader_.u32(pos + 38);
        source->localHeaderOffset = reader_.u32(pos + 42);
        const std::int64_t next = pos + kCentralHeaderLength + nameLength + extraLength + commentLength;
        if (next > directoryEnd) {
            throw ZipFormatException("damaged central directory");
        }
        const auto nameBytes = reader_.slice(pos + kCentralHeaderLength, nameLength);
        const bool utf8 = (source->flags & kFlagUtf8) != 0;
        std::string name = decodeZipText(nameBytes, utf8);
        const bool unicodeName =
            applyExtra(reader_.slice(pos + kCentralHeaderLength + nameLength, extraLength), ExtraMode::Central,
                       *source, nameBytes, name);
        if (unicodeName) {
            out_.notes.push_back("name from a Unicode Path field: " + name);
        }
        std::string comment;
        if (commentLength > 0) {
            comment = decodeZipText(reader_.slice(pos + kCentralHeaderLength + nameLength + extraLength, commentLength),
                                    utf8);
        }

        source->localHeaderOffset += displacement_;
        locateData(*source);
        if (!source->problem) {
            const std::int64_t local = source->localHeaderOffset;
            const std::int64_t localNameLength = reader_.u16(local + 26);
            const bool sameName = localNameLength == nameLength &&
                                  reader_.fits(local + kLocalHeaderLength, localNameLength) &&
                                  std::ranges::equal(reader_.slice(local + kLocalHeaderLength, localNameLength), nameBytes);
            if (!sameName) {
                out_.notes.push_back("local header names another file: " + name);
            }
        } else {
            out_.notes.push_back(*source->problem + ": " + name);
        }

        std::optional<std::uint32_t> mode;
        const int host = source->versionMadeBy >> 8;
        if ((host == kHostUnix || host == kHostOsX) && (source->externalAttributes >> 16) != 0) {
            mode = source->externalAttributes >> 16;
        }
        add(ZipEntry::decoded(std::move(name), std::move(comment), std::move(source), mode));
        return next;
    }

    // Applies the ZIP64, Unicode Path and AES fields of one header's extra bytes; answers whether
    // a Unicode Path field replaced the name.
    bool applyExtra(std::span<const std::uint8_t> extra, ExtraMode mode, ZipEntrySource& source,
                    std::span<const std::uint8_t> rawName, std::string& name) {
        const ZipByteReader field(extra);
        bool replacedName = false;
        std::int64_t offset = 0;
        while (offset + 4 <= field.length()) {
            const std::uint16_t id = field.u16(offset);
            const std::int64_t dataSize = field.u16(offset + 2);
            const std::int64_t data = offset + 4;
            if (data + dataSize > field.length()) {
                break;
            }
            if (id == kExtraZip64) {
                std::int64_t at = data;
                const auto take = [&](auto& value, bool requiredInLocal) {
                    if (value != kWide32) {
                        return;
                    }
                    if (at + 8 <= data + dataSize) {
                        value = static_cast<std::remove_reference_t<decltype(value)>>(field.u64(at));
                        at += 8;
                    } else if (requiredInLocal && mode == ExtraMode::Local) {
                        throw ZipFormatException("damaged ZIP64 field");
                    }
                };
                take(source.size, true);
                take(source.compressedSize, false);
                if (mode == ExtraMode::Central) {
                    take(source.localHeaderOffset, false);
                }
            } else if (id == kExtraUnicodePath) {
                if (dataSize >= 5 && extra[static_cast<std::size_t>(data)] == 1 &&
                    le32(extra, static_cast<std::size_t>(data + 1)) == crc32(rawName)) {
                    name = decodeUtf8Lenient(field.slice(data + 5, dataSize - 5));
                    replacedName = true;
                }
            } else if (id == kExtraAes) {
                if (dataSize >= 7) {
                    source.aes = AesInfo{field.u16(data), field.u8(data + 4), field.u16(data + 5)};
                }
            }
            offset = data + dataSize;
        }
        return replacedName;
    }

    void locateData(ZipEntrySource& source) const {
        const std::int64_t header = source.localHeaderOffset;
        if (header < 0 || header + kLocalHeaderLength > directoryStart_ || reader_.u32(header) != kLocalHeaderSignature) {
            source.problem = "local header missing";
            return;
        }
        const std::int64_t data = header + kLocalHeaderLength + reader_.u16(header + 26) + reader_.u16(header + 28);
        if (source.compressedSize > kMaxZipValue ||
            data + static_cast<std::int64_t>(source.compressedSize) > directoryStart_) {
            source.problem = "data runs past the end of the archive";
            return;
        }
        source.dataOffset = data;
    }

    void refuseOverlapsAndNoteGaps() {
        std::vector<Span> spans;
        for (const ZipEntry& entry : out_.entries) {
            const ZipEntrySource& source = *entry.source();
            if (!source.problem) {
                spans.push_back({source.localHeaderOffset,
                                 source.dataOffset + static_cast<std::int64_t>(source.compressedSize),
                                 (source.flags & kFlagDataDescriptor) != 0});
            }
        }
        std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
        for (std::size_t i = 1; i < spans.size(); ++i) {
            if (spans[i].start < spans[i - 1].end) {
                throw ZipFormatException("entries overlap");
            }
        }
        if (!spans.empty() && spans.back().end > directoryStart_) {
            throw ZipFormatException("entry data overlaps the directory");
        }
        std::int64_t cursor = displacement_;
        std::int64_t slack = 0;
        for (const Span& span : spans) {
            if (span.start > cursor + slack) {
                out_.notes.emplace_back("bytes no entry accounts for");
                return;
            }
            cursor = span.end;
            slack = span.describedData ? kDescriptorSlack : 0;
        }
        if (directoryStart_ > cursor + slack) {
            out_.notes.emplace_back("bytes no entry accounts for");
        }
    }

    // ---- Recovery from the local headers ---------------------------------------------------

    // The next local header at or after from; none at the first sign of a directory.
    std::optional<std::int64_t> nextLocal(std::int64_t from) const {
        const std::size_t length = bytes_.size();
        std::size_t i = static_cast<std::size_t>(std::max<std::int64_t>(from, 0));
        while (i + 4 <= length) {
            const void* found = std::memchr(bytes_.data() + i, 0x50, length - 3 - i);
            if (found == nullptr) {
                return std::nullopt;
            }
            i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes_.data());
            if (bytes_[i + 1] == 0x4B) {
                const std::uint8_t a = bytes_[i + 2];
                const std::uint8_t b = bytes_[i + 3];
                if (a == 0x03 && b == 0x04) {
                    return static_cast<std::int64_t>(i);
                }
                if ((a == 0x01 && b == 0x02) || (a == 0x05 && b == 0x06) || (a == 0x06 && b == 0x06)) {
                    return std::nullopt;
                }
            }
            ++i;
        }
        return std::nullopt;
    }

    void readLocal() {
        const std::int64_t length = reader_.length();
        std::optional<std::int64_t> pos = nextLocal(0);
        while (pos) {
            const std::int64_t at = *pos;
            if (length - at < kLocalHeaderLength) {
                return;
            }
            if (out_.entries.size() >= state_->limits.maxEntries) {
                throw ZipLimitException("more than " + std::to_string(state_->limits.maxEntries) + " entries");
            }
            auto source = std::make_shared<ZipEntrySource>();
            source->archive = state_;
            source->versionMadeBy = 20;
            source->flags = reader_.u16(at + 6);
            source->method = reader_.u16(at + 8);
            source->dosTime = reader_.u16(at + 10);
            source->dosDate = reader_.u16(at + 12);
            source->crc32 = reader_.u32(at + 14);
            source->compressedSize = reader_.u32(at + 18);
            source->size = reader_.u32(at + 22);
            source->localHeaderOffset = at;
            const std::uint16_t nameLength = reader_.u16(at + 26);
            const std::uint16_t extraLength = reader_.u16(at + 28);
            source->dataOffset = at + kLocalHeaderLength + nameLength + extraLength;
            if (source->dataOffset > length) {
                return;
            }
            const auto nameBytes = reader_.slice(at + kLocalHeaderLength, nameLength);
            std::string name = decodeZipText(nameBytes, (source->flags & kFlagUtf8) != 0);
            try {
                applyExtra(reader_.slice(at + kLocalHeaderLength + nameLength, extraLength), ExtraMode::Local, *source,
                           nameBytes, name);
            } catch (const ZipFormatException&) {
                return;
            }
            std::int64_t end = 0;
            if ((source->flags & kFlagDataDescriptor) == 0) {
                end = source->dataOffset + static_cast<std::int64_t>(source->compressedSize);
                if (source->compressedSize > kMaxZipValue || end > length) {
                    return;
                }
            } else {
                end = measureDescribed(*source);
                if (end < 0) {
                    return;
                }
            }
            add(ZipEntry::decoded(std::move(name), std::string(), std::move(source), std::nullopt));
            pos = nextLocal(end);
        }
    }

    // Finds the end of an entry whose sizes follow its data: a deflated, unencrypted entry is
    // inflated (its checked content is kept for later reading), others are scanned for a signed
    // descriptor. Answers the position after the descriptor, or -1.
    std::int64_t measureDescribed(ZipEntrySource& source) {
        if (source.method != kMethodDeflated || (source.flags & kFlagEncrypted) != 0) {
            return scanDescriptor(source);
        }
        const ZipLimits& limits = state_->limits;
        const std::uint64_t left =
            limits.maxTotalBytes > state_->inflatedBytes ? limits.maxTotalBytes - state_->inflatedBytes : 0;
        const std::uint64_t maxOutput = std::min({limits.maxEntryBytes, ZipReadState::kMaxPrefetchedBytes, left});
        InflatedData inflated;
        try {
            inflated = inflateRawPrefix(bytes_, static_cast<std::int64_t>(maxOutput),
                                        static_cast<std::size_t>(source.dataOffset));
        } catch (const ZipLimitException&) {
            return scanDescriptor(source);
        } catch (const ZipException&) {
            return -1;
        }
        const auto consumed = static_cast<std::int64_t>(inflated.consumed);
        const std::int64_t dataEnd = source.dataOffset + consumed;
        const std::int64_t body =
            reader_.fits(dataEnd, 4) && reader_.u32(dataEnd) == kDataDescriptorSignature ? dataEnd + 4 : dataEnd;
        if (!reader_.fits(body, 12)) {
            return -1;
        }
        const std::uint64_t outLength = inflated.bytes.size();
        source.crc32 = reader_.u32(body);
        source.compressedSize = static_cast<std::uint64_t>(consumed);
        source.size = outLength;
        const bool zip64Form = reader_.fits(body, 20) && reader_.u32(body + 4) == static_cast<std::uint64_t>(consumed) &&
                               reader_.u32(body + 8) == 0 && reader_.u32(body + 12) == (outLength & 0xFFFFFFFFu);
        if (crc32(inflated.bytes) == source.crc32) {
            state_->inflatedBytes += outLength;
            if (state_->prefetchedBytes + outLength <= ZipReadState::kMaxPrefetchedBytes) {
                state_->prefetchedBytes += outLength;
                source.prefetched = std::make_shared<const Bytes>(std::move(inflated.bytes));
            }
        } else {
            source.problem = "CRC-32 mismatch";
        }
        return body + (zip64Form ? 20 : 12);
    }

    // Finds a signed descriptor whose compressed size equals its distance from the data.
    std::int64_t scanDescriptor(ZipEntrySource& source) const {
        static constexpr std::uint8_t kSignature[] = {0x50, 0x4B, 0x07, 0x08};
        const std::int64_t length = reader_.length();
        std::int64_t i = source.dataOffset;
        while (i + kSignedDescriptorLength <= length) {
            const auto from = bytes_.begin() + i;
            const auto hit = std::search(from, bytes_.end(), std::begin(kSignature), std::end(kSignature));
            if (hit == bytes_.end()) {
                return -1;
            }
            i += hit - from;
            if (i + kSignedDescriptorLength > length) {
                return -1;
            }
            if (reader_.u32(i + 8) == static_cast<std::uint64_t>(i - source.dataOffset)) {
                source.crc32 = reader_.u32(i + 4);
                source.compressedSize = static_cast<std::uint64_t>(i - source.dataOffset);
                source.size = reader_.u32(i + 12);
                return i + kSignedDescriptorLength;
            }
            ++i;
        }
        return -1;
    }

    std::shared_ptr<ZipReadState> state_;
    std::span<const std::uint8_t> bytes_;
    ZipByteReader reader_;
    ZipDirectory out_;
    std::unordered_set<std::string> names_;
    std::int64_t directoryStart_ = 0;
    std::int64_t displacement_ = 0;
};

}  // namespace

ZipDirectory readZipDirectory(const std::shared_ptr<ZipReadState>& state) { return DirectoryReader(state).read(); }

}  // namespace quorvel::zip
