#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::archive {

// One file to put into an archive: its path inside the archive ('/'-separated, may hold
// folders) and its bytes.
struct ZipSourceFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// One file of an inspected archive: its safe relative path (not made unique) and its
// uncompressed size.
struct ZipEntryInfo {
    std::string path;
    std::uint64_t size = 0;

    friend bool operator==(const ZipEntryInfo&, const ZipEntryInfo&) = default;
};

// The files of an archive in entry order (folders left out) and the sum of their sizes.
struct ZipInspection {
    std::vector<ZipEntryInfo> entries;
    std::uint64_t totalBytes = 0;
};

// One file read out of an archive: its safe, unique relative path and its content.
struct ExtractedZipFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

}  // namespace quorvel::archive
