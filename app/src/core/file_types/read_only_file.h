#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace quorvel::file_types {

// A regular file opened for reading. Every failure (no such file, no access, not a regular
// file, a failed read) throws std::system_error; the descriptor is closed on every path.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    std::uint64_t size() const { return size_; }

    // Up to `count` bytes from `offset` (fewer only at the end of the file).
    std::vector<std::uint8_t> readAt(std::uint64_t offset, std::size_t count) const;

    // Hands the file to `onChunk` from the start, `chunkBytes` at a time, until the end or until
    // `onChunk` answers false.
    void stream(std::size_t chunkBytes, const std::function<bool(std::span<const std::uint8_t>)>& onChunk) const;

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace quorvel::file_types
