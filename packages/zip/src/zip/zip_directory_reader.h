#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zip/zip_entry.h"
#include "zip/zip_entry_source.h"

namespace quorvel::zip {

// What decoding found: the entries (first of each name), the dropped repeats, the notes and
// the archive comment.
struct ZipDirectory {
    std::vector<ZipEntry> entries;
    std::vector<std::string> duplicates;
    std::vector<std::string> notes;
    std::string comment;
};

// Reads the central directory of state's bytes, or walks the local headers when it cannot be
// read; entries are checked against state's limits and share state. Throws like decodeZip
// (without the password check).
ZipDirectory readZipDirectory(const std::shared_ptr<ZipReadState>& state);

}  // namespace quorvel::zip
