#include "core/file_types/jpeg_structure_scan.h"

#include <algorithm>
#include <cstring>

namespace quorvel::file_types {

namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kTem = 0x01;

bool isRestart(std::uint8_t code) { return code >= 0xD0 && code <= 0xD7; }

}  // namespace

void JpegStructureScan::onMarker(std::uint8_t code) {
    if (code == kEndOfImage) {
        state_ = State::complete;
    } else if (code == 0x00 || code == kStartOfImage) {
        state_ = State::broken;
    } else if (isRestart(code) || code == kTem) {
        state_ = State::markerStart;  // stand-alone markers carry no length
    } else {
        segmentIsScan_ = code == kStartOfScan;
        state_ = State::lengthHigh;
    }
}

void JpegStructureScan::feed(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && !settled()) {
        const std::uint8_t c = bytes[i];
        switch (state_) {
            case State::soiFirst:
                state_ = c == kMarkerPrefix ? State::soiSecond : State::broken;
                ++i;
                break;
            case State::soiSecond:
                state_ = c == kStartOfImage ? State::markerStart : State::broken;
                ++i;
                break;
            case State::markerStart:
                state_ = c == kMarkerPrefix ? State::markerCode : State::broken;
                ++i;
                break;
            case State::markerCode:
                if (c != kMarkerPrefix) {  // FF FF ... is fill before the code
                    onMarker(c);
                }
                ++i;
                break;
            case State::lengthHigh:
                segmentLength_ = static_cast<std::size_t>(c) << 8;
                state_ = State::lengthLow;
                ++i;
                break;
            case State::lengthLow:
                segmentLength_ |= c;
                ++i;
                if (segmentLength_ < 2) {
                    state_ = State::broken;
                } else {
                    remaining_ = segmentLength_ - 2;
                    state_ = State::segment;
                }
                break;
            case State::segment: {
                const std::size_t take = std::min(remaining_, bytes.size() - i);
                remaining_ -= take;
                i += take;
                if (remaining_ == 0) {
                    state_ = segmentIsScan_ ? State::entropy : State::markerStart;
                }
                break;
            }
            case State::entropy: {
                const void* found = std::memchr(bytes.data() + i, kMarkerPrefix, bytes.size() - i);
                if (found == nullptr) {
                    i = bytes.size();
                } else {
                    i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes.data()) + 1;
                    state_ = State::entropyMarker;
                }
                break;
            }
            case State::entropyMarker:
                ++i;
                if (c == 0x00 || isRestart(c)) {
                    state_ = State::entropy;  // a stuffed FF, or a restart inside the scan
                } else if (c != kMarkerPrefix) {
                    onMarker(c);
                }
                break;
            case State::complete:
            case State::broken: break;
        }
    }
}

}  // namespace quorvel::file_types
