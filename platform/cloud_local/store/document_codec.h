#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cloud/cloud_value.h"

namespace quorvel::cloud_local {

// The compact binary form of a document's fields as the store keeps them: a format byte, then
// the map. Each value is a tag byte and its body: integers and time stamps as zigzag varints,
// doubles as their 8 IEEE bytes (NaN and -0.0 kept exactly), strings, bytes and references as a
// varint length and the bytes, arrays and maps as a varint count and their elements (map keys
// in ascending order). decode(encode(m)) == m for every map without sentinels.
class DocumentCodec {
public:
    // The first byte of every encoded document; another value is refused.
    static constexpr std::uint8_t kFormat = 1;

    // Throws DatabaseFailure "invalid-argument" for a sentinel, which is never stored.
    static std::string encode(const cloud::CloudMap& data);
    static void encodeInto(std::string& out, const cloud::CloudMap& data);

    // Throws DatabaseFailure "internal" for anything encode() does not write: a wrong format
    // byte, an unknown tag, a varint longer than needed, a length past the end, map keys out of order or repeated, a
    // reference that is no document path, nesting beyond CloudValue::kMaxNestingDepth, or
    // bytes left over. Never reads outside `bytes`.
    static cloud::CloudMap decode(std::string_view bytes);
};

}  // namespace quorvel::cloud_local
