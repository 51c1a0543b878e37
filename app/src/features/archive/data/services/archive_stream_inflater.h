#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace quorvel::archive {

// Streaming DEFLATE decoding for the archive tool (zlib, 15-bit window): raw DEFLATE for ZIP
// entries, gzip members (RFC 1952, continuing across concatenated members; zero padding after a
// member is ignored) for tar.gz and gz. Output goes to the sink in pieces of at most
// kPieceBytes while the input is fed, so a caller can hold each piece against its limits before
// writing it and a bomb never piles up in memory. Malformed data throws ArchiveDataError.
class ArchiveInflater {
public:
    enum class Framing { rawDeflate, gzip };
    using Sink = std::function<void(std::span<const std::uint8_t>)>;

    static constexpr std::size_t kPieceBytes = 65536;

    explicit ArchiveInflater(Framing framing);
    ~ArchiveInflater();
    ArchiveInflater(const ArchiveInflater&) = delete;
    ArchiveInflater& operator=(const ArchiveInflater&) = delete;

    void feed(std::span<const std::uint8_t> input, const Sink& sink);
    // The end of the input: throws ArchiveDataError when the stream has not ended.
    void finish(const Sink& sink);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quorvel::archive
