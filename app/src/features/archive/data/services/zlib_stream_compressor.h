#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace quorvel::archive {

// zlib's streaming DEFLATE for the archive tool: raw DEFLATE for ZIP entries or one gzip member
// (no file name) for tar.gz and gz output, 15-bit window, memory level 8, default strategy.
// Output is handed to the sink as soon as zlib produces it, so nothing piles up in memory.
class ZlibStreamCompressor {
public:
    enum class Framing { rawDeflate, gzip };
    using Sink = std::function<void(std::span<const std::uint8_t>)>;

    ZlibStreamCompressor(Framing framing, int level);
    ZlibStreamCompressor(const ZlibStreamCompressor&) = delete;
    ZlibStreamCompressor& operator=(const ZlibStreamCompressor&) = delete;
    ~ZlibStreamCompressor();

    void add(std::span<const std::uint8_t> bytes, const Sink& sink);
    // Ends the stream; the compressor takes no more input afterwards.
    void close(const Sink& sink);

private:
    void run(int flush, const Sink& sink);

    struct State;
    std::unique_ptr<State> state_;
    bool closed_ = false;
};

}  // namespace quorvel::archive
