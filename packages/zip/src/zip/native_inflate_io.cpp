#include "zip/native_inflate_io.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <openssl/rand.h>
#include <zlib.h>

#include "zip/checksums.h"

namespace quorvel::zip {
namespace {

// The stream is framed as the first gzip member and followed by a second member holding a random
// sentinel: the sentinel shows up at the very end of the output only if the first member's
// DEFLATE data ended exactly where the given stream ends and its trailer (our CRC-32 and size)
// matched, so the content has neither extra nor missing bytes.
constexpr std::size_t kSentinelLength = 16;
// Sentinel bytes stay below 144 so that each is an 8-bit fixed-Huffman literal.
constexpr unsigned kSentinelByteLimit = 144;
constexpr std::array<std::uint8_t, 10> kGzipHeader = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};
constexpr int kGzipWindowBits = 15 + 16;
constexpr std::size_t kTrailerLength = 8;
// Input handed to zlib per call (its counters are 32-bit).
constexpr std::size_t kFeedChunk = std::size_t{1} << 30;

using Sentinel = std::array<std::uint8_t, kSentinelLength>;

std::optional<Sentinel> drawSentinel() {
    Sentinel sentinel{};
    for (auto& byte : sentinel) {
        do {
            if (RAND_bytes(&byte, 1) != 1) {
                return std::nullopt;
            }
        } while (byte >= kSentinelByteLimit);
    }
    return sentinel;
}

void putLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// A complete gzip member whose content is the sentinel: one final fixed-Huffman block of literals.
std::vector<std::uint8_t> buildSentinelMember(const Sentinel& sentinel) {
    std::vector<std::uint8_t> member(kGzipHeader.begin(), kGzipHeader.end());
    std::uint32_t acc = 0;
    unsigned count = 0;
    auto put = [&](std::uint32_t value, unsigned n) {
        acc |= value << count;
        count += n;
        while (count >= 8) {
            member.push_back(static_cast<std::uint8_t>(acc));
            acc >>= 8;
            count -= 8;
        }
    };
    // Huffman codes go most significant bit first.
    auto putCode = [&](std::uint32_t code, unsigned n) {
        for (unsigned i = n; i-- > 0;) {
            put((code >> i) & 1u, 1);
        }
    };
    put(1, 1);  // BFINAL
    put(1, 2);  // BTYPE fixed
    for (const std::uint8_t byte : sentinel) {
        putCode(0x30u + byte, 8);
    }
    putCode(0, 7);  // end of block
    if (count > 0) {
        put(0, 8 - count);
    }
    putLittleEndian32(member, crc32(sentinel));
    putLittleEndian32(member, kSentinelLength);
    return member;
}

struct SentinelSet {
    Sentinel sentinel;
    std::vector<std::uint8_t> member;
};

const SentinelSet* sentinelSet() {
    thread_local bool drawn = false;
    thread_local std::optional<SentinelSet> set;
    if (!drawn) {
        drawn = true;
        if (const auto sentinel = drawSentinel()) {
            set = SentinelSet{*sentinel, buildSentinelMember(*sentinel)};
        }
    }
    return set ? &*set : nullptr;
}

struct InflateStream {
    z_stream z{};
    bool open = false;
    InflateStream() { open = inflateInit2(&z, kGzipWindowBits) == Z_OK; }
    ~InflateStream() {
        if (open) {
            inflateEnd(&z);
        }
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
};

// Feeds its input to zlib, writing its output straight into the buffer and moving on to the next
// gzip member whenever one ends.
class VerifyingFeed {
public:
    explicit VerifyingFeed(std::span<std::uint8_t> buffer) : buffer_(buffer) {}

    bool ok() const { return stream_.open && !failed_; }
    std::size_t written() const { return written_; }
    int membersEnded() const { return membersEnded_; }

    void feed(std::span<const std::uint8_t> chunk) {
        while (ok() && !chunk.empty()) {
            const std::size_t n = std::min(chunk.size(), kFeedChunk);
            drain(chunk.first(n));
            chunk = chunk.subspan(n);
        }
    }

    // Takes what zlib still holds once all input is in.
    void close() { drain({}); }

private:
    void drain(std::span<const std::uint8_t> input) {
        z_stream& z = stream_.z;
        z.next_in = const_cast<Bytef*>(input.data());
        z.avail_in = static_cast<uInt>(input.size());
        for (;;) {
            if (!ok()) {
                return;
            }
            const std::size_t room = buffer_.size() - written_;
            std::uint8_t overflow = 0;
            // Without room left, a one-byte probe shows whether zlib has more output.
            z.next_out = room > 0 ? buffer_.data() + written_ : &overflow;
            z.avail_out = static_cast<uInt>(room > 0 ? std::min(room, kFeedChunk) : 1);
            const uInt before = z.avail_out;
            const int rc = inflate(&z, Z_NO_FLUSH);
            const std::size_t produced = before - z.avail_out;
            if (room == 0 && produced > 0) {
                failed_ = true;  // output would pass the end of the buffer
                return;
            }
            written_ += produced;
            if (rc == Z_STREAM_END) {
                ++membersEnded_;
                if (inflateReset(&z) != Z_OK) {
                    failed_ = true;
                }
                continue;
            }
            if (rc == Z_BUF_ERROR) {
                return;  // needs more input (or has nothing more to give)
            }
            if (rc != Z_OK) {
                failed_ = true;
                return;
            }
            if (z.avail_in == 0 && z.avail_out > 0) {
                return;
            }
        }
    }

    std::span<std::uint8_t> buffer_;
    InflateStream stream_;
    std::size_t written_ = 0;
    int membersEnded_ = 0;
    bool failed_ = false;
};

}  // namespace

bool inflateVerifiedNative(std::span<const std::uint8_t> stream, std::span<std::uint8_t> buffer,
                           std::uint32_t expectedCrc) {
    const SentinelSet* sentinel = sentinelSet();
    if (sentinel == nullptr || buffer.size() < kSentinelLength) {
        return false;
    }
    try {
        const std::size_t contentLength = buffer.size() - kSentinelLength;
        std::vector<std::uint8_t> trailer;
        trailer.reserve(kTrailerLength);
        putLittleEndian32(trailer, expectedCrc);
        putLittleEndian32(trailer, static_cast<std::uint32_t>(contentLength));

        VerifyingFeed feed(buffer);
        feed.feed(kGzipHeader);
        feed.feed(stream);
        feed.feed(trailer);
        feed.feed(sentinel->member);
        feed.close();
        return feed.ok() && feed.membersEnded() == 2 && feed.written() == buffer.size() &&
               std::memcmp(buffer.data() + contentLength, sentinel->sentinel.data(), kSentinelLength) == 0;
    } catch (...) {
        return false;
    }
}

}  // namespace quorvel::zip
