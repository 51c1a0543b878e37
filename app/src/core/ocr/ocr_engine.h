#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {

// A rectangle of a picture, in pixels from its top-left corner.
struct OcrRegion {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const OcrRegion&) const = default;
};

// One line the engine recognised, with its confidence from 0 (a guess) to 1 (certain).
struct OcrLine {
    std::string text;
    double confidence = 0.0;
    OcrRegion region{};
};

// What the engine found on one picture, top to bottom.
struct OcrPageText {
    std::vector<OcrLine> lines;
};

// The picture could not be recognised at all: unreadable, too large, no language data.
class OcrFailure : public std::runtime_error {
public:
    explicit OcrFailure(const std::string& message) : std::runtime_error(message) {}
};

// Reads the text of one picture file on this device. Blocking and slow: call it from a worker
// thread (OcrWorker), never from the UI thread. Implementations must allow calls from several
// threads at once.
class OcrEngine {
public:
    virtual ~OcrEngine() = default;
    // Throws OcrFailure when the picture cannot be read.
    virtual OcrPageText recognize(const std::string& picturePath) = 0;
};

}  // namespace quorvel
