#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "features/archive/data/services/archive_records.h"

namespace quorvel::archive {

// Chunk size of every streamed read of the archive tool.
inline constexpr std::size_t kArchiveChunkBytes = 1048576;

// POSIX file steps of the archive tool. Failures throw ArchiveFileError unless said otherwise.

// Whether anything (file, folder, link, dangling link) is at path; links are not followed.
bool archivePathExists(const std::string& path);
// Whether a regular file is at path (links followed).
bool isArchiveRegularFile(const std::string& path);
std::int64_t archiveFileLength(const std::string& path);
std::optional<ArchiveTime> archiveFileModified(const std::string& path);

// Reads the file in chunks of at most 1 MiB through one reused buffer, checking the token (when
// given) before each read. onChunk must consume or copy the bytes before it returns. The file is
// closed on every path.
void pumpArchiveFile(const std::string& path, const ArchiveCancelToken* token,
                     const std::function<void(std::span<const std::uint8_t>)>& onChunk);

// Creates the folder and its missing parents. Existing components below root must be real
// folders (a link there fails), so nothing is created through a link inside an extraction.
void makeArchiveDirectories(const std::string& root, const std::string& path);
// Creates a folder that must not exist yet (EEXIST fails), after its missing parents.
void makeExclusiveDirectory(const std::string& path);

// Renames without replacing anything at to.
void renameArchivePath(const std::string& from, const std::string& to);
// Deletes whatever is at path (a folder with its contents; links are not followed); errors ignored.
void removeArchivePath(const std::string& path) noexcept;
// Sets a file's last-modified time; nothing without a time; errors ignored.
void touchArchiveFile(const std::string& path, const std::optional<ArchiveTime>& time) noexcept;

// A random number below 2^31 from the system's secure source, written in base 36.
std::string randomBase36();

// The parent folder and last segment of a path ("." for a bare name).
std::string archiveParentOf(const std::string& path);
std::string archiveLastSegment(const std::string& path);

// An open file for writing extracted data: created or emptied, never through a link.
class ArchiveWriteFile {
public:
    explicit ArchiveWriteFile(std::string path);
    ~ArchiveWriteFile();
    ArchiveWriteFile(const ArchiveWriteFile&) = delete;
    ArchiveWriteFile& operator=(const ArchiveWriteFile&) = delete;

    const std::string& path() const { return path_; }
    void write(std::span<const std::uint8_t> bytes);
    // Closing twice is harmless; a failed close throws.
    void close();

private:
    std::string path_;
    int fd_ = -1;
};

// An open file for reading at positions.
class ArchiveReadFile {
public:
    explicit ArchiveReadFile(std::string path);
    ~ArchiveReadFile();
    ArchiveReadFile(const ArchiveReadFile&) = delete;
    ArchiveReadFile& operator=(const ArchiveReadFile&) = delete;

    std::int64_t length() const;
    // Reads up to out.size() bytes at offset; fewer only at the end of the file.
    std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> out) const;

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace quorvel::archive
