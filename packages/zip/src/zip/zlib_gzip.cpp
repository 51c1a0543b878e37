#include "zip/zlib_gzip.h"

#include <cstddef>
#include <utility>

#include "zip/checksums.h"
#include "zip/deflate.h"
#include "zip/errors.h"
#include "zip/inflate.h"

namespace quorvel::zip {
namespace {

constexpr std::uint8_t kZlibCmf = 0x78;  // deflate, 32 KiB window
constexpr std::uint8_t kZlibFlg = 0x9C;  // default level, no dictionary, valid check
constexpr std::size_t kZlibOverhead = 6;

// Fixed header (10) plus trailer (8): no member can be shorter.
constexpr std::size_t kGzipMinMember = 18;
constexpr std::size_t kGzipFixedHeader = 10;
constexpr std::size_t kGzipTrailer = 8;
constexpr std::uint8_t kGzipMagic1 = 0x1F;
constexpr std::uint8_t kGzipMagic2 = 0x8B;
constexpr std::uint8_t kGzipDeflate = 8;
constexpr std::uint8_t kFlagHeaderCrc = 0x02;
constexpr std::uint8_t kFlagExtra = 0x04;
constexpr std::uint8_t kFlagName = 0x08;
constexpr std::uint8_t kFlagComment = 0x10;
constexpr std::uint8_t kFlagsReserved = 0xE0;

std::uint32_t readLittleEndian32(std::span<const std::uint8_t> data, std::size_t at) {
    return data[at] | (static_cast<std::uint32_t>(data[at + 1]) << 8) | (static_cast<std::uint32_t>(data[at + 2]) << 16) |
           (static_cast<std::uint32_t>(data[at + 3]) << 24);
}

// Position just past the zero byte that ends a name or comment starting at `at`.
std::size_t skipZeroTerminated(std::span<const std::uint8_t> data, std::size_t at) {
    while (at < data.size() && data[at] != 0) {
        ++at;
    }
    if (at >= data.size()) {
        throw ZipFormatException("truncated gzip header");
    }
    return at + 1;
}

}  // namespace

std::vector<std::uint8_t> zlibEncode(std::span<const std::uint8_t> data) {
    const std::vector<std::uint8_t> deflated = deflateRaw(data);
    std::vector<std::uint8_t> out;
    out.reserve(deflated.size() + kZlibOverhead);
    out.push_back(kZlibCmf);
    out.push_back(kZlibFlg);
    out.insert(out.end(), deflated.begin(), deflated.end());
    const std::uint32_t adler = adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(adler >> shift));
    }
    return out;
}

std::vector<std::uint8_t> gzipDecode(std::span<const std::uint8_t> data) {
    std::vector<std::vector<std::uint8_t>> members;
    std::int64_t total = 0;
    std::size_t position = 0;
    for (;;) {
        if (data.size() - position < kGzipMinMember) {
            throw ZipFormatException("truncated gzip member");
        }
        if (data[position] != kGzipMagic1 || data[position + 1] != kGzipMagic2) {
            if (members.empty()) {
                throw ZipFormatException("not a gzip file");
            }
            break;  // anything after the last member is ignored
        }
        if (data[position + 2] != kGzipDeflate) {
            throw ZipUnsupportedException("gzip compression method");
        }
        const std::uint8_t flags = data[position + 3];
        if ((flags & kFlagsReserved) != 0) {
            throw ZipFormatException("gzip reserved flags set");
        }
        std::size_t at = position + kGzipFixedHeader;
        if ((flags & kFlagExtra) != 0) {
            if (data.size() - at < 2) {
                throw ZipFormatException("truncated gzip");
            }
            const std::size_t extraLength = data[at] | (static_cast<std::size_t>(data[at + 1]) << 8);
            at += 2 + extraLength;
        }
        if ((flags & kFlagName) != 0) {
            at = skipZeroTerminated(data, at);
        }
        if ((flags & kFlagComment) != 0) {
            at = skipZeroTerminated(data, at);
        }
        if ((flags & kFlagHeaderCrc) != 0) {
            at += 2;  // not compared
        }
        if (at > data.size()) {
            throw ZipFormatException("truncated gzip");
        }
        InflatedData member = inflateRawPrefix(data, kGzipMaxContent - total, at);
        const std::size_t trailer = at + member.consumed;
        if (data.size() - trailer < kGzipTrailer) {
            throw ZipFormatException("truncated gzip trailer");
        }
        if (readLittleEndian32(data, trailer) != crc32(member.bytes)) {
            throw ZipFormatException("gzip CRC-32 mismatch");
        }
        if (readLittleEndian32(data, trailer + 4) != static_cast<std::uint32_t>(member.bytes.size())) {
            throw ZipFormatException("gzip length mismatch");
        }
        total += static_cast<std::int64_t>(member.bytes.size());
        members.push_back(std::move(member.bytes));
        position = trailer + kGzipTrailer;
        if (position == data.size()) {
            break;
        }
    }
    if (members.size() == 1) {
        return std::move(members.front());
    }
    std::vector<std::uint8_t> content;
    content.reserve(static_cast<std::size_t>(total));
    for (const auto& member : members) {
        content.insert(content.end(), member.begin(), member.end());
    }
    return content;
}

}  // namespace quorvel::zip
