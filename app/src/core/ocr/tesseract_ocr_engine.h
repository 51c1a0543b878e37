#pragma once

#include <cstdint>
#include <string>

#include "core/ocr/ocr_engine.h"

namespace quorvel {

// OcrEngine on Tesseract with Leptonica decoding. Each call builds its own recogniser, so calls
// on several threads never share state. Pictures are checked against the limits below from
// their header before they are decoded.
class TesseractOcrEngine final : public OcrEngine {
public:
    // Larger picture files are refused unread.
    static constexpr std::uintmax_t kMaxPictureBytes = 40U * 1024U * 1024U;
    // Decoded pictures above this many pixels are refused (a 50-megapixel photograph still fits).
    static constexpr std::int64_t kMaxPixelCount = 60'000'000;
    // Smaller pictures cannot hold a readable line.
    static constexpr int kMinSide = 8;

    // `language` is a Tesseract language name ("eng"); an empty `dataPath` uses the system's
    // language data.
    explicit TesseractOcrEngine(std::string language = "eng", std::string dataPath = {});

    OcrPageText recognize(const std::string& picturePath) override;

private:
    std::string language_;
    std::string dataPath_;
};

}  // namespace quorvel
