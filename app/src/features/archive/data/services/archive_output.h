#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "features/archive/data/services/archive_output_file.h"
#include "features/archive/data/services/zlib_stream_compressor.h"

namespace quorvel::archive {

// The byte sink of tar, tar.gz and gz output: straight into the file, or through one gzip
// member whose output is written as soon as it is produced.
class ArchiveOutput {
public:
    // gzipLevel absent: no compression.
    ArchiveOutput(ArchiveOutputFile& file, std::optional<int> gzipLevel);

    void add(std::span<const std::uint8_t> bytes);
    // Ends the gzip member; without compression does nothing.
    void close();

    std::uint64_t bytesWritten() const { return written_; }

private:
    void writeOut(std::span<const std::uint8_t> bytes);

    ArchiveOutputFile& file_;
    std::optional<ZlibStreamCompressor> compressor_;
    std::uint64_t written_ = 0;
};

}  // namespace quorvel::archive
