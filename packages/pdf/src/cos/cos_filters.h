#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "cos/cos_object.h"
#include "cos/filter_output.h"
#include "cos/inflate_session.h"

namespace quorvel::pdf {

// Most filters one stream may chain.
inline constexpr std::size_t kMaxStreamFilters = 64;
// Streams of at most this many bytes are stored uncompressed by makeStream.
inline constexpr std::size_t kMakeStreamMinCompressed = 32;

// Decoding of stream data through the filters its dictionary names.
class CosFilters {
public:
    // Turns an indirect entry (Filter, DecodeParms or their elements) into its object; without
    // one, references count as absent.
    using Resolver = std::function<CosObject(const CosObject&)>;

    // Runs every filter of Filter (or F) with DecodeParms (or DP) over the raw bytes: FlateDecode,
    // LZWDecode, ASCIIHexDecode, ASCII85Decode, RunLengthDecode (and their abbreviations), with
    // PNG and TIFF predictors after Flate and LZW; Crypt passes the data through. No filter
    // returns the data unchanged. Fails with CosFormatException: "unsupported filter /" + name
    // for any other filter, "stream decodes to more than 268435456 bytes", the decoders' own
    // errors, and "stream decoding failed: " + kind name for any other failure.
    static Bytes decode(const CosDict& dict, std::span<const std::uint8_t> raw, const Resolver& resolve = {},
                        std::size_t maxOutput = kMaxDecodedStreamBytes);
    static Bytes decode(const CosStream& stream, const Resolver& resolve = {});

    // An incremental inflater over the raw data when the stream is plain Flate: Filter (or F) is
    // FlateDecode or Fl, alone or as the only element of an array, and the Predictor of
    // DecodeParms (or DP) is neither 2 nor above 9. Otherwise none.
    static std::optional<InflateSession> inflateSession(const CosStream& stream, const Resolver& resolve = {});
};

// A stream object over data. When the dictionary has no Filter and the data is longer than
// 32 bytes, the data is zlib-compressed and Filter /FlateDecode set, if that makes it smaller.
CosStream makeStream(Bytes data, std::optional<CosDict> dict = std::nullopt);

}  // namespace quorvel::pdf
