#pragma once

// Test-only helpers: hand-made archives (over the ZIP package's raw builder) and raw DEFLATE data
// of a given size made with zlib, so that tests can claim any size and method they like.

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "zip/zip_bytes.h"
#include "zip/zip_test_support.h"

namespace quorvel::bounded_archive::testing {

using zip::testing::bytesOf;
using zip::testing::RawArchive;
using zip::testing::RawEntry;

inline constexpr std::uint16_t kMethodDeflated = 8;

// Raw DEFLATE of data (no header), fast level: tests deflate hundreds of MiB of zeros.
inline zip::Bytes rawDeflate(std::span<const std::uint8_t> data) {
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        std::abort();
    }
    zip::Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        std::abort();
    }
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A deflated entry whose CRC-32 and declared size are those of the uncompressed data.
inline RawEntry deflatedEntry(std::string name, const zip::Bytes& data) {
    RawEntry entry;
    entry.name = std::move(name);
    entry.data = rawDeflate(data);
    entry.method = kMethodDeflated;
    entry.crc = static_cast<std::uint32_t>(crc32(0L, data.data(), static_cast<uInt>(data.size())));
    entry.size = data.size();
    return entry;
}

inline RawEntry storedEntry(std::string name, const zip::Bytes& data) {
    RawEntry entry;
    entry.name = std::move(name);
    entry.data = data;
    return entry;
}

inline zip::Bytes archiveOf(std::vector<RawEntry> entries) {
    RawArchive archive;
    archive.entries = std::move(entries);
    return zip::testing::buildZip(archive);
}

}  // namespace quorvel::bounded_archive::testing
