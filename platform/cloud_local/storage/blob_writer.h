#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace quorvel::cloud_local {

// The bytes of one upload on their way into the blob folder: a private temporary file (created
// exclusively, 0600) and the running MD5 of what was appended. Dropping the writer before the
// store committed it removes the file, so a canceled or failed upload leaves nothing behind.
// Move-only; errors throw std::system_error.
class BlobWriter {
public:
    // Temporary files end in this; the store sweeps leftovers of a killed process.
    static constexpr std::string_view kTemporarySuffix = ".part";

    // Creates a fresh temporary file in `folder`.
    explicit BlobWriter(const std::filesystem::path& folder);
    BlobWriter(BlobWriter&& other) noexcept;
    BlobWriter& operator=(BlobWriter&& other) noexcept;
    BlobWriter(const BlobWriter&) = delete;
    BlobWriter& operator=(const BlobWriter&) = delete;
    ~BlobWriter();

    void append(std::span<const std::uint8_t> bytes);
    std::int64_t size() const { return size_; }
    const std::filesystem::path& temporaryFile() const { return file_; }

    // Flushes the bytes to disk (fsync) and closes the file; gives the base64 MD5 of the
    // content. The file then waits for moveTo().
    std::string finish();
    // Renames the finished file to `target`, never replacing an existing file (throws
    // std::system_error with EEXIST instead), and makes the rename durable. The writer then owns
    // nothing.
    void moveTo(const std::filesystem::path& target);
    // Removes the temporary file now.
    void discard() noexcept;

private:
    struct Digest;

    std::filesystem::path file_;
    int fd_ = -1;
    std::int64_t size_ = 0;
    std::unique_ptr<Digest> digest_;
};

}  // namespace quorvel::cloud_local
