#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace quorvel::archive {

// The file an archive is written into. Writes go to the end position unless placed with
// writeAt (the ZIP writer fills in sizes after an entry's data). Every failure is an
// ArchiveFileError carrying the file's path.
class ArchiveOutputFile {
public:
    virtual ~ArchiveOutputFile() = default;

    // Appends at the current end position.
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    // Writes at an earlier offset without moving the end position.
    virtual void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
    // Flushes to disk and closes; later calls do nothing.
    virtual void close() = 0;
};

// Opens (creates or truncates) a regular file for writing without following a link at path.
std::unique_ptr<ArchiveOutputFile> openArchiveOutputFile(const std::string& path);

}  // namespace quorvel::archive
