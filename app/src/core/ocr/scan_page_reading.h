#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ocr/ocr_engine.h"

namespace quorvel {

// What reading one picture gave.
struct ScanPageReading {
    std::string path;
    // The read lines, one per line; empty when nothing could be read.
    std::string text;
    // The score (0 to 1) of each line that made it into `text`.
    std::vector<double> lineScores;
    // Why the page gave no text, when it gave none for a known reason.
    std::optional<std::string> skipReason;
    // Set when the recogniser found text but could read none of it.
    bool notRead = false;
    // Where text was seen but scored too low to keep.
    std::vector<OcrRegion> unreadRegions;
};

}  // namespace quorvel
