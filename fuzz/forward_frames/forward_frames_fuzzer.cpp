// Feeds bytes, in pieces of varying size, to the reader of frames forwarded by a later start.
// Seed corpus: python3 -c "import struct,sys; sys.stdout.buffer.write(struct.pack('<QI',0x5A3E9C40,6)+b'/a.pdf')"
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "forward_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel::runner;
    if (size == 0) {
        return 0;
    }
    // The first byte picks the piece size, so split headers and data are exercised too.
    const std::size_t piece = 1 + data[0] % 16;
    FrameReader reader;
    std::vector<ForwardFrame> frames;
    for (std::size_t offset = 1; offset < size; offset += piece) {
        const std::size_t length = offset + piece <= size ? piece : size - offset;
        if (reader.feed(std::span(data + offset, length), frames) != FrameReader::Status::ok) {
            break;
        }
    }
    if (frames.size() > kMaxFramesPerConnection || reader.bufferedBytes() > kFrameHeaderBytes + kMaxFrameDataBytes) {
        __builtin_trap();
    }
    for (const auto& frame : frames) {
        if (frame.data.size() > kMaxFrameDataBytes) {
            __builtin_trap();
        }
    }
    return 0;
}
