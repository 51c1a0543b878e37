#pragma once

#include <cstdint>
#include <span>

#include "cos/cos_xref.h"

namespace quorvel::pdf {

// Rebuilds the cross-reference of a damaged file by scanning it for "N G obj" headers (the last
// definition of a number wins) and "trailer" dictionaries (the last one naming a Root wins;
// Info, ID and Encrypt are taken from any). Objects inside object streams found by the scan
// are added when no plain definition exists. Without a Root the first /Type /Catalog object
// becomes it.
class CosRepair {
public:
    // Most objects one object stream may list.
    static constexpr std::int64_t kMaxObjectStreamObjects = 1'000'000;

    static XrefTable rebuild(std::span<const std::uint8_t> data);
};

}  // namespace quorvel::pdf
