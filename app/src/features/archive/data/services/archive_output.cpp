#include "features/archive/data/services/archive_output.h"

namespace quorvel::archive {

ArchiveOutput::ArchiveOutput(ArchiveOutputFile& file, std::optional<int> gzipLevel) : file_(file) {
    if (gzipLevel) {
        compressor_.emplace(ZlibStreamCompressor::Framing::gzip, *gzipLevel);
    }
}

void ArchiveOutput::add(std::span<const std::uint8_t> bytes) {
    if (!compressor_) {
        writeOut(bytes);
        return;
    }
    compressor_->add(bytes, [this](std::span<const std::uint8_t> piece) { writeOut(piece); });
}

void ArchiveOutput::close() {
    if (compressor_) {
        compressor_->close([this](std::span<const std::uint8_t> piece) { writeOut(piece); });
    }
}

void ArchiveOutput::writeOut(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    file_.write(bytes);
    written_ += bytes.size();
}

}  // namespace quorvel::archive
