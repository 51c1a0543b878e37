#pragma once

// Builders of small tar, gzip and ZIP files for the archive tool's tests.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "zip/checksums.h"

namespace quorvel::archive::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// One tar header block with a valid checksum.
struct TarHeader {
    TarHeader(std::string entryName, std::int64_t entrySize = 0, char entryType = '0')
        : name(std::move(entryName)), size(entrySize), type(entryType) {}

    std::string name;
    std::int64_t size = 0;
    char type = '0';
    std::int64_t mtime = 1600000000;
    std::string prefix;
    bool ustar = true;
};

inline void putOctal(Bytes& block, std::size_t offset, std::size_t width, std::int64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*llo", static_cast<int>(width - 1), static_cast<long long>(value));
    for (std::size_t i = 0; i + 1 < width; ++i) {
        block[offset + i] = static_cast<std::uint8_t>(text[i]);
    }
    block[offset + width - 1] = 0;
}

inline void sealTarChecksum(Bytes& block) {
    for (std::size_t i = 148; i < 156; ++i) {
        block[i] = ' ';
    }
    unsigned sum = 0;
    for (const auto b : block) {
        sum += b;
    }
    char text[8];
    std::snprintf(text, sizeof text, "%06o", sum);
    for (std::size_t i = 0; i < 6; ++i) {
        block[148 + i] = static_cast<std::uint8_t>(text[i]);
    }
    block[154] = 0;
    block[155] = ' ';
}

inline Bytes tarHeader(const TarHeader& header) {
    Bytes block(512, 0);
    std::copy(header.name.begin(), header.name.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(header.name.size(), 100)),
              block.begin());
    putOctal(block, 100, 8, 0644);
    putOctal(block, 108, 8, 0);
    putOctal(block, 116, 8, 0);
    putOctal(block, 124, 12, header.size);
    putOctal(block, 136, 12, header.mtime);
    block[156] = static_cast<std::uint8_t>(header.type);
    if (header.ustar) {
        const char magic[] = "ustar\00000";
        std::copy(magic, magic + 8, block.begin() + 257);
    }
    std::copy(header.prefix.begin(), header.prefix.end(), block.begin() + 345);
    sealTarChecksum(block);
    return block;
}

// A whole entry: header, data, padding.
inline Bytes tarEntry(TarHeader header, const Bytes& data) {
    header.size = static_cast<std::int64_t>(data.size());
    Bytes out = tarHeader(header);
    out.insert(out.end(), data.begin(), data.end());
    out.resize((out.size() + 511) / 512 * 512, 0);
    return out;
}

inline Bytes paxData(const std::vector<std::pair<std::string, std::string>>& records) {
    std::string text;
    for (const auto& [key, value] : records) {
        const std::string body = " " + key + "=" + value + "\n";
        std::size_t length = body.size() + 1;
        while (std::to_string(length).size() + body.size() != length) {
            ++length;
        }
        text += std::to_string(length) + body;
    }
    return bytesOf(text);
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

inline Bytes tarEnd() { return Bytes(1024, 0); }

inline Bytes gzipOf(const Bytes& data, int level = 9) {
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())) + 64);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

inline Bytes rawDeflate(const Bytes& data) {
    z_stream zs{};
    deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())) + 64);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// One entry of a hand-built ZIP file; fields left at their defaults are derived from data.
struct ZipSpec {
    ZipSpec(std::string entryName, Bytes entryData, std::uint16_t entryMethod = 0, std::uint16_t entryFlags = 0,
            std::uint32_t entryExternal = 0, std::uint16_t madeBy = 20)
        : name(std::move(entryName)), data(std::move(entryData)), method(entryMethod), flags(entryFlags),
          external(entryExternal), versionMadeBy(madeBy) {}

    std::string name;
    Bytes data;
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint32_t external = 0;
    std::uint16_t versionMadeBy = 20;
    std::uint16_t dosDate = 0x0021;
    std::uint16_t dosTime = 0;
    std::optional<std::uint32_t> crc;
    std::optional<std::uint32_t> uncompressedSize;
    bool badLocalSignature = false;
};

inline void le16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void le32(Bytes& out, std::uint32_t v) {
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}

inline Bytes zipOf(const std::vector<ZipSpec>& specs, std::string_view comment = {}) {
    Bytes out;
    Bytes central;
    for (const auto& spec : specs) {
        const Bytes stored = spec.method == 8 ? rawDeflate(spec.data) : spec.data;
        const std::uint32_t crc = spec.crc.value_or(zip::crc32(spec.data));
        const std::uint32_t size = spec.uncompressedSize.value_or(static_cast<std::uint32_t>(spec.data.size()));
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        le32(out, spec.badLocalSignature ? 0x04034B51 : 0x04034B50);
        le16(out, 20);
        le16(out, spec.flags);
        le16(out, spec.method);
        le16(out, spec.dosTime);
        le16(out, spec.dosDate);
        le32(out, crc);
        le32(out, static_cast<std::uint32_t>(stored.size()));
        le32(out, size);
        le16(out, static_cast<std::uint32_t>(spec.name.size()));
        le16(out, 0);
        out.insert(out.end(), spec.name.begin(), spec.name.end());
        out.insert(out.end(), stored.begin(), stored.end());

        le32(central, 0x02014B50);
        le16(central, spec.versionMadeBy);
        le16(central, 20);
        le16(central, spec.flags);
        le16(central, spec.method);
        le16(central, spec.dosTime);
        le16(central, spec.dosDate);
        le32(central, crc);
        le32(central, static_cast<std::uint32_t>(stored.size()));
        le32(central, size);
        le16(central, static_cast<std::uint32_t>(spec.name.size()));
        le16(central, 0);
        le16(central, 0);
        le16(central, 0);
        le16(central, 0);
        le32(central, spec.external);
        le32(central, offset);
        central.insert(central.end(), spec.name.begin(), spec.name.end());
    }
    const std::uint32_t centralOffset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    le32(out, 0x06054B50);
    le16(out, 0);
    le16(out, 0);
    le16(out, static_cast<std::uint32_t>(specs.size()));
    le16(out, static_cast<std::uint32_t>(specs.size()));
    le32(out, static_cast<std::uint32_t>(central.size()));
    le32(out, centralOffset);
    le16(out, static_cast<std::uint32_t>(comment.size()));
    out.insert(out.end(), comment.begin(), comment.end());
    return out;
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder for one test, removed with the fixture.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("quorvel-archive-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // Every path under the folder, relative, sorted.
    std::vector<std::string> tree() const {
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
            paths.push_back(std::filesystem::relative(entry.path(), path_).generic_string());
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

private:
    std::filesystem::path path_;
};

}  // namespace quorvel::archive::testing
