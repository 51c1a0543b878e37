#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "zip/lenient_inflate.h"

namespace quorvel::pdf {

// An incremental inflater over one Flate stream's raw data, for readers that need only its
// first bytes (a font's tables, an image header). Output stops at 268,435,456 bytes. One reader
// at a time.
class InflateSession {
public:
    explicit InflateSession(std::vector<std::uint8_t> raw);

    // True when at least count decoded bytes are available, inflating further as needed; false
    // when the stream ends, breaks or reaches the limit first. Never throws.
    bool ensure(std::size_t count);
    // The bytes decoded so far; covers everything an earlier ensure() reported. Valid until the
    // next ensure() or finish().
    std::span<const std::uint8_t> prefix() const;
    // The count decoded so far (the final length once the stream has ended).
    std::size_t available() const;
    // All decoded bytes. A stream that breaks after some output ends there; nothing decodable
    // or output past the limit fails with PdfFormatException carrying the inflater's message.
    const std::vector<std::uint8_t>& finish();

private:
    zip::LenientInflateSession session_;
};

}  // namespace quorvel::pdf
