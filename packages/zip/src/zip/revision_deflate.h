#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quorvel::zip {

// Accepts or rejects a candidate raw DEFLATE stream (the ZIP writer inflates it and compares).
using DeflateVerifier = std::function<bool(std::span<const std::uint8_t> candidate)>;

// Re-encodes newData by reusing oldStream (raw DEFLATE of oldSize bytes): the old bits before the
// block of the first change are copied, the stretch around the change is parsed afresh, old
// matches are replayed where they stay valid, and the old tail is appended bit for bit when no
// match of it can reach into the change. Gives nothing when this does not apply (new data below
// 64 KiB, sizes too far apart, an old stream that does not parse strictly to oldSize bytes) or
// when verify rejects the candidate; the caller then uses deflateRaw. Never throws for bad old data.
std::optional<std::vector<std::uint8_t>> deflateRawRevision(std::span<const std::uint8_t> oldStream,
                                                            std::int64_t oldSize,
                                                            std::span<const std::uint8_t> newData,
                                                            const DeflateVerifier& verify);

// Length of the common prefix of a and b, at most limit.
std::size_t sameFromStart(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t limit);
// Length of the common suffix of a and b, at most limit.
std::size_t sameFromEnd(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t limit);

}  // namespace quorvel::zip
