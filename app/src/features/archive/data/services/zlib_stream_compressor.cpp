#include "features/archive/data/services/zlib_stream_compressor.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>
#include <limits>
#include <stdexcept>

namespace quorvel::archive {
namespace {

constexpr int kWindowBits = 15;
constexpr int kGzipWindowBits = kWindowBits + 16;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kOutputBufferBytes = 64 * 1024;

}  // namespace

struct ZlibStreamCompressor::State {
    z_stream stream{};
    std::array<std::uint8_t, kOutputBufferBytes> out{};
};

ZlibStreamCompressor::ZlibStreamCompressor(Framing framing, int level) : state_(std::make_unique<State>()) {
    const int windowBits = framing == Framing::gzip ? kGzipWindowBits : -kWindowBits;
    if (deflateInit2(&state_->stream, level, Z_DEFLATED, windowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("the compressor could not be started");
    }
}

ZlibStreamCompressor::~ZlibStreamCompressor() { deflateEnd(&state_->stream); }

void ZlibStreamCompressor::add(std::span<const std::uint8_t> bytes, const Sink& sink) {
    if (closed_) {
        throw std::logic_error("compressor already closed");
    }
    // zlib counts input in 32-bit units; feed large views in slices.
    while (!bytes.empty()) {
        const std::size_t slice = std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max());
        state_->stream.next_in = bytes.data();
        state_->stream.avail_in = static_cast<uInt>(slice);
        run(Z_NO_FLUSH, sink);
        bytes = bytes.subspan(slice);
    }
}

void ZlibStreamCompressor::close(const Sink& sink) {
    if (closed_) {
        return;
    }
    closed_ = true;
    state_->stream.next_in = nullptr;
    state_->stream.avail_in = 0;
    run(Z_FINISH, sink);
}

void ZlibStreamCompressor::run(int flush, const Sink& sink) {
    auto& zs = state_->stream;
    while (true) {
        zs.next_out = state_->out.data();
        zs.avail_out = static_cast<uInt>(state_->out.size());
        const int rc = deflate(&zs, flush);
        if (rc == Z_STREAM_ERROR) {
            throw std::runtime_error("the compressor failed");
        }
        const std::size_t produced = state_->out.size() - zs.avail_out;
        if (produced > 0) {
            sink(std::span<const std::uint8_t>(state_->out.data(), produced));
        }
        if (flush == Z_FINISH) {
            if (rc == Z_STREAM_END) {
                return;
            }
        } else if (zs.avail_in == 0 && zs.avail_out != 0) {
            return;
        }
    }
}

}  // namespace quorvel::archive
