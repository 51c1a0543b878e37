#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvel::zip {

// The result of decoding one raw DEFLATE stream that may be followed by other bytes.
struct InflatedData {
    std::vector<std::uint8_t> bytes;  // exactly the output
    std::size_t consumed = 0;         // input bytes of the stream from its start; a final partial byte counts
};

// A full parse of one stream, for re-encoding only what changed.
struct DeflateBlocks {
    // Pairs per match, in stream order: output offset, then distance | length << 16.
    std::vector<std::uint32_t> matches;
    std::vector<std::uint8_t> bytes;
    // Threes per block: header bit offset from the stream start (LSB first), output offset at
    // which its data starts, block type (0 stored, 1 fixed, 2 dynamic).
    std::vector<std::int64_t> blocks;
    // Bit offset just past the end-of-block code of the final block.
    std::int64_t endBit = 0;
    // Every Huffman code was complete, except empty codes and single one-bit lit/len or distance codes.
    bool strict = false;
};

// Decodes the raw DEFLATE stream that starts at `start` of bytes and ends with its final block;
// later bytes are ignored. sizeHint (the expected output length) only sizes the first buffer.
// Throws std::invalid_argument("maxOutput") for a negative cap, std::out_of_range("start") for a
// start past the end, ZipLimitException "stream inflates past <maxOutput> bytes",
// ZipFormatException "truncated DEFLATE stream" or "corrupt DEFLATE stream: <reason>".
InflatedData inflateRawPrefix(std::span<const std::uint8_t> bytes, std::int64_t maxOutput, std::size_t start = 0,
                              std::optional<std::int64_t> sizeHint = std::nullopt);

// Like inflateRawPrefix from offset 0, but decodes straight into `into` (moved in, at least
// maxOutput bytes long, else std::invalid_argument("into")) and allocates no other output
// buffer unless the result is trimmed to a small copy; the result's bytes are usually `into`.
InflatedData inflateRawPrefixInto(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t> into,
                                  std::int64_t maxOutput);

// The blocks and matches of a stream that is the whole input (fewer than 8 bits left over) and
// decodes to exactly expectedSize bytes; nothing on any error or mismatch. Never throws.
std::optional<DeflateBlocks> inflateRawBlocks(std::span<const std::uint8_t> bytes, std::int64_t expectedSize);

}  // namespace quorvel::zip
