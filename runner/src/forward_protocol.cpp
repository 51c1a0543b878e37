#include "forward_protocol.h"

namespace quorvel::runner {
namespace {

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::uint64_t readLittleEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i > 0; --i) {
        value = (value << 8) | bytes[i - 1];
    }
    return value;
}

}  // namespace

std::vector<std::uint8_t> encodeFrame(const ForwardFrame& frame) {
    std::vector<std::uint8_t> out;
    out.reserve(kFrameHeaderBytes + frame.data.size());
    putLittleEndian(out, frame.tag, 8);
    putLittleEndian(out, frame.data.size(), 4);
    out.insert(out.end(), frame.data.begin(), frame.data.end());
    return out;
}

FrameReader::Status FrameReader::feed(std::span<const std::uint8_t> bytes, std::vector<ForwardFrame>& out) {
    if (status_ != Status::ok) {
        return status_;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    std::size_t offset = 0;
    while (buffer_.size() - offset >= kFrameHeaderBytes) {
        const std::span<const std::uint8_t> header(buffer_.data() + offset, kFrameHeaderBytes);
        const auto count = readLittleEndian(header.subspan(8, 4));
        // Checked before waiting for the data, so a hostile count never makes us buffer it.
        if (count > kMaxFrameDataBytes) {
            status_ = Status::oversized;
            break;
        }
        if (buffer_.size() - offset - kFrameHeaderBytes < count) {
            break;
        }
        if (framesRead_ == kMaxFramesPerConnection) {
            status_ = Status::tooManyFrames;
            break;
        }
        ForwardFrame frame;
        frame.tag = readLittleEndian(header.subspan(0, 8));
        const auto* data = buffer_.data() + offset + kFrameHeaderBytes;
        frame.data.assign(reinterpret_cast<const char*>(data), count);
        out.push_back(std::move(frame));
        ++framesRead_;
        offset += kFrameHeaderBytes + count;
    }
    if (status_ != Status::ok) {
        buffer_.clear();
        buffer_.shrink_to_fit();
    } else {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return status_;
}

const char* toString(FrameReader::Status status) {
    switch (status) {
        case FrameReader::Status::ok:
            return "ok";
        case FrameReader::Status::oversized:
            return "frame larger than allowed";
        case FrameReader::Status::tooManyFrames:
            return "too many frames on one connection";
    }
    return "unknown";
}

}  // namespace quorvel::runner
