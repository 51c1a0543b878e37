#include "core/bounded_archive/inflate_capped.h"

// next_in is const under ZLIB_CONST.
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "zip/errors.h"

namespace quorvel::bounded_archive {
namespace {

// Raw DEFLATE with a window of 2^15 bytes: negative window bits mean no header and no trailer.
constexpr int kRawWindowBits = -15;

class RawInflateStream {
public:
    RawInflateStream() {
        if (inflateInit2(&stream_, kRawWindowBits) != Z_OK) {
            throw std::bad_alloc();
        }
    }
    ~RawInflateStream() { inflateEnd(&stream_); }
    RawInflateStream(const RawInflateStream&) = delete;
    RawInflateStream& operator=(const RawInflateStream&) = delete;

    z_stream& get() { return stream_; }

private:
    z_stream stream_{};
};

void appendBlock(zip::Bytes& out, const std::uint8_t* block, std::size_t length, std::uint64_t cap) {
    if (out.size() + length > cap) {
        throw zip::ZipLimitException(std::string(kEntryInflatesPastLimit));
    }
    out.insert(out.end(), block, block + length);
}

}  // namespace

zip::Bytes inflateCapped(std::span<const std::uint8_t> raw, std::uint64_t cap) {
    RawInflateStream decoder;
    z_stream& stream = decoder.get();
    std::vector<std::uint8_t> block(kInflateOutputBlock);
    zip::Bytes out;
    bool ended = false;

    std::size_t offset = 0;
    while (offset < raw.size() && !ended) {
        const std::size_t step = std::min(kInflateInputStep, raw.size() - offset);
        stream.next_in = raw.data() + offset;
        stream.avail_in = static_cast<uInt>(step);
        offset += step;
        // Drain every block the decoder has ready for this slice.
        while (true) {
            stream.next_out = block.data();
            stream.avail_out = static_cast<uInt>(block.size());
            const int rc = inflate(&stream, Z_SYNC_FLUSH);
            if (rc == Z_MEM_ERROR) {
                throw std::bad_alloc();
            }
            if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_STREAM_ERROR) {
                throw zip::ZipFormatException("corrupt DEFLATE stream");
            }
            appendBlock(out, block.data(), block.size() - stream.avail_out, cap);
            if (rc == Z_STREAM_END) {
                ended = true;
                break;
            }
            // Z_BUF_ERROR: no progress possible until more input.
            if (rc == Z_BUF_ERROR || (stream.avail_in == 0 && stream.avail_out != 0)) {
                break;
            }
        }
    }
    if (!ended) {
        // Finishing: whatever the decoder still holds, then the stream must have ended.
        stream.next_in = nullptr;
        stream.avail_in = 0;
        stream.next_out = block.data();
        stream.avail_out = static_cast<uInt>(block.size());
        const int rc = inflate(&stream, Z_FINISH);
        if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_STREAM_ERROR) {
            throw zip::ZipFormatException("corrupt DEFLATE stream");
        }
        appendBlock(out, block.data(), block.size() - stream.avail_out, cap);
        if (rc != Z_STREAM_END) {
            throw zip::ZipFormatException("truncated DEFLATE stream");
        }
    }
    return out;
}

}  // namespace quorvel::bounded_archive
