#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/ocr/ocr_engine.h"
#include "core/ocr/ocr_read_quality.h"
#include "core/ocr/ocr_worker.h"
#include "core/ocr/scan_page_reading.h"

namespace quorvel {

// The read quality of several pages together with their joined text.
struct ScanComposition {
    OcrReadQuality quality;
    std::string text;
};

// Reads pictures of pages with an OcrEngine on a worker thread of its own and scores what it
// read. Use on the scheduler's thread; results arrive through it.
class ScanTextReader {
public:
    // Lines scoring below this are not kept: they become unread regions.
    static constexpr double kUnreadLineScore = 0.3;
    // The skip reason of a page whose every line scored too low.
    static constexpr const char* kSkipUnreadable = "unreadable";
    // The skip reason of a page on which no text was seen.
    static constexpr const char* kSkipNoText = "noText";

    ScanTextReader(std::shared_ptr<OcrEngine> engine, Scheduler& scheduler);

    // Fails with the engine's OcrFailure when the picture cannot be recognised. Readings still
    // under way when the reader is destroyed fail with BrokenPromise.
    Future<ScanPageReading> readPage(std::string picturePath);

    // The engine's lines turned into a reading (what readPage does once the engine answered).
    static ScanPageReading pageReading(std::string path, const OcrPageText& page);
    // The pages' non-blank texts, trimmed and joined by a blank line, with their joint quality.
    static ScanComposition compose(const std::vector<ScanPageReading>& readings);

private:
    std::shared_ptr<OcrEngine> engine_;
    Scheduler& scheduler_;
    std::unique_ptr<OcrWorker> worker_;  // last: joined before the members above go
};

}  // namespace quorvel
