#pragma once

#include <string>
#include <string_view>

#include "cos/cos_object.h"

namespace quorvel::pdf {

// Writes objects in PDF syntax.
class CosSerializer {
public:
    // Number text of content streams, appearance streams and DA strings. With `integer`, the
    // nearest integer. Otherwise whole values below 1e15 in magnitude are written without a point,
    // and others with at most four decimals (trailing zeros and a trailing point removed).
    // "-0" becomes "0"; NaN and the infinities write "0".
    static std::string formatNumber(double value, bool integer = false);
    // "/" + the name with bytes outside 33-126, '#' and delimiters written as #xx (lower-case hex).
    static std::string escapeName(std::string_view name);
    // Appends the object's PDF syntax. A stream's /Length is written from its data.
    static void write(const CosObject& object, Bytes& out);
    static Bytes toBytes(const CosObject& object);
};

}  // namespace quorvel::pdf
