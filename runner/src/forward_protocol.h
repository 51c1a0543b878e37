#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvel::runner {

// A second start hands its arguments to the running instance as frames over a user-only local
// socket: tag (64-bit), byte count (32-bit), then the data; integers little-endian. The running
// instance answers every frame with one byte: 1 when it took the frame, 0 when it did not.
inline constexpr std::uint64_t kFileListTag = 0x5A3E9C40;
inline constexpr std::uint64_t kDriveShareLinkTag = kFileListTag + 1;
// Raise the window; the data, when present, is a deep link of our own scheme to pass on.
inline constexpr std::uint64_t kActivateTag = kFileListTag + 2;

inline constexpr std::size_t kFrameHeaderBytes = 12;
// A forwarded message larger than this is refused and the connection dropped.
inline constexpr std::uint32_t kMaxFrameDataBytes = 1u << 20;
// A connection may carry only a few frames (file list, link, activation).
inline constexpr std::size_t kMaxFramesPerConnection = 8;

struct ForwardFrame {
    std::uint64_t tag = 0;
    std::string data;

    bool operator==(const ForwardFrame&) const = default;
};

std::vector<std::uint8_t> encodeFrame(const ForwardFrame& frame);

// Reassembles frames from a byte stream that arrives in pieces.
class FrameReader {
public:
    enum class Status { ok, oversized, tooManyFrames };

    // Appends bytes and moves every complete frame to `out`. After a status other than ok the
    // reader stays failed and takes nothing more.
    Status feed(std::span<const std::uint8_t> bytes, std::vector<ForwardFrame>& out);
    Status status() const { return status_; }
    std::size_t bufferedBytes() const { return buffer_.size(); }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t framesRead_ = 0;
    Status status_ = Status::ok;
};

const char* toString(FrameReader::Status status);

}  // namespace quorvel::runner
