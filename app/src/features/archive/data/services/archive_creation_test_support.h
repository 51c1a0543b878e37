#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "features/archive/data/services/archive_creation_item.h"
#include "features/archive/data/services/archive_output_file.h"

namespace quorvel::archive::testing {

// An output file in memory.
class MemoryOutputFile final : public ArchiveOutputFile {
public:
    void write(std::span<const std::uint8_t> bytes) override { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        std::memcpy(bytes_.data() + offset, bytes.data(), bytes.size());
    }
    void close() override { closed_ = true; }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    bool closed() const { return closed_; }

private:
    std::vector<std::uint8_t> bytes_;
    bool closed_ = false;
};

// Source files by path, served in chunks of chunkSize.
struct FakeSources {
    std::map<std::string, std::string> files;
    std::size_t chunkSize = 4;

    ChunkPump pump() const {
        return [this](const std::string& path, const ChunkCallback& onChunk) {
            const std::string& data = files.at(path);
            for (std::size_t at = 0; at < data.size(); at += chunkSize) {
                const auto n = std::min(chunkSize, data.size() - at);
                onChunk(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()) + at, n));
            }
        };
    }
};

inline CreationItem fileItem(std::string path, std::string name, std::int64_t size) {
    return {std::move(path), std::move(name), false, size, {}, CreationItem::kFileMode};
}

inline CreationItem folderItem(std::string name) {
    return {"/src/" + name, std::move(name), true, 0, {}, CreationItem::kFolderMode};
}

inline std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

inline std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

inline std::uint64_t le64(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint64_t>(le32(b, at)) | static_cast<std::uint64_t>(le32(b, at + 4)) << 32;
}

}  // namespace quorvel::archive::testing
