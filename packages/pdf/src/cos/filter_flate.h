#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cos/filter_output.h"

namespace quorvel::pdf {

// Lenient inflation (zlib-framed or raw, damaged streams keep what decoded before the damage)
// by the ZIP package's decoder. ZIP errors become PdfFormatException with the ZIP message.
std::vector<std::uint8_t> inflateBytes(std::span<const std::uint8_t> data,
                                       std::size_t maxOutput = kMaxDecodedStreamBytes);

// FlateDecode: inflateBytes, except that passing maxOutput fails with
// CosFormatException "stream decodes to more than <maxOutput> bytes".
std::vector<std::uint8_t> decodeFlate(std::span<const std::uint8_t> data,
                                      std::size_t maxOutput = kMaxDecodedStreamBytes);

}  // namespace quorvel::pdf
