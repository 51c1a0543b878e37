#pragma once

#include <cstdint>
#include <span>

#include "write/pdf_image.h"

namespace quorvel::pdf {

// Reads a JPEG file's frame header (size, components) and Adobe marker; the file is passed
// through for DCTDecode. PdfImageException "JPEG: ..." when no usable frame header is found.
PdfImage readJpeg(std::span<const std::uint8_t> bytes);

bool isJpeg(std::span<const std::uint8_t> bytes) noexcept;

}  // namespace quorvel::pdf
