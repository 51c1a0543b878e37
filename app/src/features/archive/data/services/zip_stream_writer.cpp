#include "features/archive/data/services/zip_stream_writer.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <optional>
#include <string>

#include "features/archive/data/services/archive_records.h"
#include "features/archive/data/services/zlib_stream_compressor.h"
#include "zip/checksums.h"

namespace quorvel::archive::zip_stream_writer {
namespace {

constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::uint16_t kUtf8Flag = 0x0800;
constexpr std::uint16_t kVersionPlain = 20;
constexpr std::uint16_t kVersionZip64 = 45;
constexpr std::uint16_t kMadeByPlain = 0x0314;
constexpr std::uint16_t kMadeByZip64 = 0x032D;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kZip64ExtraId = 1;
constexpr std::uint64_t kLocalHeaderSize = 30;
constexpr std::uint64_t kCrcOffset = 14;
constexpr int kMinDosYear = 1980;
constexpr int kMaxDosYear = 2107;

constexpr std::array<std::string_view, 41> kAlreadyCompressed = {
    "jpg", "jpeg", "png", "gif",  "webp", "heic", "heif", "avif", "mp3",  "m4a", "aac", "ogg", "opus", "flac",
    "mp4", "m4v",  "mov", "mkv",  "webm", "avi",  "zip",  "gz",   "tgz",  "bz2", "xz",  "7z",  "rar",  "zst",
    "docx", "xlsx", "pptx", "odt", "ods",  "odp",  "epub", "jar",  "apk",  "dmg", "pkg", "woff", "woff2"};

class Bytes {
public:
    void u16(std::uint64_t v) { le(v, 2); }
    void u32(std::uint64_t v) { le(v, 4); }
    void u64(std::uint64_t v) { le(v, 8); }
    void text(std::string_view s) { data_.insert(data_.end(), s.begin(), s.end()); }
    void append(const std::vector<std::uint8_t>& more) { data_.insert(data_.end(), more.begin(), more.end()); }
    const std::vector<std::uint8_t>& data() const { return data_; }
    std::vector<std::uint8_t> take() { return std::move(data_); }

private:
    void le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    std::vector<std::uint8_t> data_;
};

std::uint64_t cap32(std::uint64_t v) { return std::min<std::uint64_t>(v, kMax32); }

// Tracks the end offset of everything written through it.
class OffsetWriter {
public:
    explicit OffsetWriter(ArchiveOutputFile& file) : file_(file) {}
    void write(std::span<const std::uint8_t> bytes) {
        file_.write(bytes);
        offset_ += bytes.size();
    }
    void writeAt(std::uint64_t at, const Bytes& bytes) { file_.writeAt(at, bytes.data()); }
    std::uint64_t offset() const { return offset_; }

private:
    ArchiveOutputFile& file_;
    std::uint64_t offset_ = 0;
};

std::string lastSegment(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

DosDateTime dosDateTime(std::chrono::system_clock::time_point modified) {
    const std::time_t t = std::chrono::system_clock::to_time_t(modified);
    std::tm local{};
    localtime_r(&t, &local);
    const int year = std::clamp(local.tm_year + 1900, kMinDosYear, kMaxDosYear);
    DosDateTime out;
    out.time = static_cast<std::uint16_t>(local.tm_hour * 2048 + local.tm_min * 32 + local.tm_sec / 2);
    out.date = static_cast<std::uint16_t>((year - kMinDosYear) * 512 + (local.tm_mon + 1) * 32 + local.tm_mday);
    return out;
}

bool isAlreadyCompressedPath(std::string_view path) {
    const std::string segment = lastSegment(path);
    const auto dot = segment.find_last_of('.');
    if (dot == std::string::npos || dot == 0) {
        return false;
    }
    std::string ext = segment.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return std::find(kAlreadyCompressed.begin(), kAlreadyCompressed.end(), ext) != kAlreadyCompressed.end();
}

std::uint16_t methodFor(const CreationItem& item, CompressionLevel level) {
    if (item.isDirectory || item.size == 0) {
        return kStored;
    }
    if (level == CompressionLevel::maximum) {
        return kDeflated;
    }
    return isAlreadyCompressedPath(item.path) ? kStored : kDeflated;
}

void writeZip(ArchiveOutputFile& file, const std::vector<CreationItem>& items, CompressionLevel level,
              const CancelCheck& checkCancelled, const ChunkPump& pump, const CreationProgress& onEntry) {
    OffsetWriter out(file);
    std::vector<std::vector<std::uint8_t>> central;
    central.reserve(items.size());

    for (const auto& item : items) {
        checkCancelled();
        const std::string& name = item.name;
        const DosDateTime when = dosDateTime(item.modified);
        const std::uint16_t method = methodFor(item, level);
        const bool zip64 = !item.isDirectory && item.size >= kZip64EntryThreshold;

        const std::uint64_t headerOffset = out.offset();
        Bytes local;
        local.u32(kLocalSignature);
        local.u16(zip64 ? kVersionZip64 : kVersionPlain);
        local.u16(kUtf8Flag);
        local.u16(method);
        local.u16(when.time);
        local.u16(when.date);
        local.u32(0);
        local.u32(zip64 ? kMax32 : 0);
        local.u32(zip64 ? kMax32 : 0);
        local.u16(name.size());
        local.u16(zip64 ? 20 : 0);
        local.text(name);
        if (zip64) {
            local.u16(kZip64ExtraId);
            local.u16(16);
            local.u64(0);
            local.u64(0);
        }
        out.write(local.data());

        std::uint32_t crc = 0;
        std::uint64_t uncompressed = 0;
        std::uint64_t compressed = 0;
        if (!item.isDirectory) {
            std::optional<ZlibStreamCompressor> deflater;
            if (method == kDeflated) {
                deflater.emplace(ZlibStreamCompressor::Framing::rawDeflate, zlibLevel(level));
            }
            const auto drain = [&](std::span<const std::uint8_t> piece) {
                out.write(piece);
                compressed += piece.size();
            };
            pump(item.path, [&](std::span<const std::uint8_t> chunk) {
                crc = zip::crc32(chunk, crc);
                uncompressed += chunk.size();
                if (deflater) {
                    deflater->add(chunk, drain);
                } else {
                    drain(chunk);
                }
                onEntry(static_cast<std::int64_t>(chunk.size()), nullptr);
            });
            if (deflater) {
                deflater->close(drain);
            }
        }
        if (!zip64 && (compressed >= kMax32 || uncompressed >= kMax32)) {
            throw ArchiveFailure(ArchiveProblem::io, item.path, std::string(kSourceChangedDetail));
        }

        Bytes fill;
        if (zip64) {
            fill.u32(crc);
            out.writeAt(headerOffset + kCrcOffset, fill);
            Bytes sizes;
            sizes.u64(uncompressed);
            sizes.u64(compressed);
            out.writeAt(headerOffset + kLocalHeaderSize + name.size() + 4, sizes);
        } else {
            fill.u32(crc);
            fill.u32(compressed);
            fill.u32(uncompressed);
            out.writeAt(headerOffset + kCrcOffset, fill);
        }

        std::vector<std::uint64_t> extraValues;
        if (uncompressed >= kMax32) {
            extraValues.push_back(uncompressed);
        }
        if (compressed >= kMax32) {
            extraValues.push_back(compressed);
        }
        if (headerOffset >= kMax32) {
            extraValues.push_back(headerOffset);
        }
        const bool centralZip64 = zip64 || !extraValues.empty();
        const std::uint32_t typeBits = item.isDirectory ? 0x4000U : 0x8000U;
        const std::uint32_t external = ((static_cast<std::uint32_t>(item.mode) | typeBits) << 16) |
                                       (item.isDirectory ? 0x10U : 0U);
        Bytes record;
        record.u32(kCentralSignature);
        record.u16(centralZip64 ? kMadeByZip64 : kMadeByPlain);
        record.u16(centralZip64 ? kVersionZip64 : kVersionPlain);
        record.u16(kUtf8Flag);
        record.u16(method);
        record.u16(when.time);
        record.u16(when.date);
        record.u32(crc);
        record.u32(cap32(compressed));
        record.u32(cap32(uncompressed));
        record.u16(name.size());
        record.u16(extraValues.empty() ? 0 : 4 + 8 * extraValues.size());
        record.u16(0);
        record.u16(0);
        record.u16(0);
        record.u32(external);
        record.u32(cap32(headerOffset));
        record.text(name);
        if (!extraValues.empty()) {
            record.u16(kZip64ExtraId);
            record.u16(8 * extraValues.size());
            for (auto v : extraValues) {
                record.u64(v);
            }
        }
        central.push_back(record.take());
        onEntry(0, &item);
    }

    const std::uint64_t start = out.offset();
    for (const auto& record : central) {
        out.write(record);
    }
    const std::uint64_t end = out.offset();
    const std::uint64_t size = end - start;
    const std::uint64_t count = central.size();
    Bytes tail;
    if (count >= kMaxEntries16 || start >= kMax32 || size >= kMax32) {
        tail.u32(kZip64EndSignature);
        tail.u64(44);
        tail.u16(kMadeByZip64);
        tail.u16(kVersionZip64);
        tail.u32(0);
        tail.u32(0);
        tail.u64(count);
        tail.u64(count);
        tail.u64(size);
        tail.u64(start);
        tail.u32(kZip64LocatorSignature);
        tail.u32(0);
        tail.u64(end);
        tail.u32(1);
    }
    const std::uint64_t count16 = count >= kMaxEntries16 ? kMaxEntries16 : count;
    tail.u32(kEndSignature);
    tail.u16(0);
    tail.u16(0);
    tail.u16(count16);
    tail.u16(count16);
    tail.u32(cap32(size));
    tail.u32(cap32(start));
    tail.u16(0);
    out.write(tail.data());
}

}  // namespace quorvel::archive::zip_stream_writer
