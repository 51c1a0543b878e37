#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel::archive {

// The share of space that packing saves, in whole percent: (1 - packed / unpacked) x 100,
// limited to 0..100 and rounded half up. None when nothing is unpacked.
std::optional<int> archiveSavedSharePercent(std::int64_t unpackedBytes, std::int64_t packedBytes);

// "75%", or "—" when nothing is unpacked.
std::string archiveSavedShareText(std::int64_t unpackedBytes, std::int64_t packedBytes);

}  // namespace quorvel::archive
