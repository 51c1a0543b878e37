#include "features/archive/data/services/archive_stream_inflater.h"

#include <vector>

#include <zlib.h>

#include "features/archive/data/services/archive_errors.h"

namespace quorvel::archive {

struct ArchiveInflater::State {
    Framing framing;
    z_stream stream{};
    bool ended = false;  // the current member (or the raw stream) is complete
    std::vector<std::uint8_t> out = std::vector<std::uint8_t>(kPieceBytes);
};

ArchiveInflater::ArchiveInflater(Framing framing) : state_(std::make_unique<State>()) {
    state_->framing = framing;
    const int windowBits = framing == Framing::gzip ? 15 + 16 : -15;
    if (inflateInit2(&state_->stream, windowBits) != Z_OK) {
        throw ArchiveDataError("cannot start the decompressor");
    }
}

ArchiveInflater::~ArchiveInflater() { inflateEnd(&state_->stream); }

void ArchiveInflater::feed(std::span<const std::uint8_t> input, const Sink& sink) {
    z_stream& zs = state_->stream;
    // zlib's interface takes a non-const pointer but never writes through next_in.
    zs.next_in = const_cast<Bytef*>(input.data());
    zs.avail_in = static_cast<uInt>(input.size());
    while (true) {
        if (state_->ended) {
            if (state_->framing == Framing::rawDeflate) {
                return;  // bytes after the stream end are not part of the entry
            }
            while (zs.avail_in > 0 && *zs.next_in == 0) {
                ++zs.next_in;
                --zs.avail_in;
            }
            if (zs.avail_in == 0) {
                return;
            }
            inflateReset(&zs);
            state_->ended = false;
        }
        zs.next_out = state_->out.data();
        zs.avail_out = static_cast<uInt>(state_->out.size());
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t produced = state_->out.size() - zs.avail_out;
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            throw ArchiveDataError(zs.msg != nullptr ? zs.msg : "invalid compressed data");
        }
        if (produced > 0) {
            sink(std::span<const std::uint8_t>(state_->out.data(), produced));
        }
        if (rc == Z_STREAM_END) {
            state_->ended = true;
            continue;
        }
        if (rc == Z_BUF_ERROR || (zs.avail_in == 0 && zs.avail_out != 0)) {
            return;
        }
    }
}

void ArchiveInflater::finish(const Sink& sink) {
    feed({}, sink);
    if (!state_->ended) {
        throw ArchiveDataError("unexpected end of compressed data");
    }
}

}  // namespace quorvel::archive
