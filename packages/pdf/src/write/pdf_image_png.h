#pragma once

#include <cstdint>
#include <span>

#include "write/pdf_image.h"

namespace quorvel::pdf {

inline constexpr std::size_t kMaxPngChunks = 1u << 20;

// Decodes a PNG file (all colour types and bit depths, PLTE, tRNS, interlaced or not) to 8-bit
// grey or RGB samples with alpha when the file has any. PdfImageException "PNG: ..." on damage.
PdfImage decodePng(std::span<const std::uint8_t> bytes);

bool isPng(std::span<const std::uint8_t> bytes) noexcept;

}  // namespace quorvel::pdf
