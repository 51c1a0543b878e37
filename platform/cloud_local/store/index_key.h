#pragma once

#include <string>
#include <string_view>

#include "cloud/cloud_value.h"

namespace quorvel::cloud_local {

// Byte keys whose memcmp order is the query order of compareCloudValues(): across types, with
// integers and doubles by numeric value (1 and 1.0 give the same key, as do 0.0 and -0.0; NaN
// sorts first), strings and bytes by their bytes, references segment by segment, arrays and maps
// element by element. Every key is prefix-free, so keys concatenate (composite index entries)
// and a descending field's key can be inverted byte by byte.
struct IndexKey {
    // Appends the key of `value`; throws DatabaseFailure "invalid-argument" for a sentinel.
    static void append(std::string& out, const cloud::CloudValue& value);
    // Appends the key of a document path: the same as a reference to that document.
    static void appendPath(std::string& out, std::string_view path);
    // Inverts the bytes from `from` to the end, turning an ascending key into a descending one.
    static void invertFrom(std::string& out, std::size_t from);
    // The smallest key greater than every key that starts with `prefix`; empty when there is
    // none (the prefix is all 0xff bytes).
    static std::string prefixEnd(std::string_view prefix);

    static std::string of(const cloud::CloudValue& value) {
        std::string out;
        append(out, value);
        return out;
    }
};

}  // namespace quorvel::cloud_local
