#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvel::file_types {

// Walks a JPEG's marker segments from its start-of-image marker to the end-of-image marker of
// the main picture, in chunks of any size. Segments are skipped by their length, so an end
// marker inside an Exif thumbnail does not count, and entropy-coded data is read up to the
// next real marker (stuffed FF 00 and restart markers are data). Bytes after the end marker
// (padding, a trailer, the video of a motion photo) are not looked at.
class JpegStructureScan {
public:
    void feed(std::span<const std::uint8_t> bytes);

    // The end-of-image marker of the main picture was reached.
    bool complete() const { return state_ == State::complete; }
    // Nothing more can change the answer (complete, or the structure is broken).
    bool settled() const { return state_ == State::complete || state_ == State::broken; }

private:
    enum class State : std::uint8_t {
        soiFirst,
        soiSecond,
        markerStart,
        markerCode,
        lengthHigh,
        lengthLow,
        segment,
        entropy,
        entropyMarker,
        complete,
        broken,
    };

    void onMarker(std::uint8_t code);

    State state_ = State::soiFirst;
    bool segmentIsScan_ = false;
    std::size_t segmentLength_ = 0;
    std::size_t remaining_ = 0;
};

}  // namespace quorvel::file_types
