#include "core/ocr/tesseract_ocr_engine.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

struct PixDeleter {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixHandle = std::unique_ptr<Pix, PixDeleter>;

struct TextDeleter {
    void operator()(char* text) const { delete[] text; }
};

std::vector<l_uint8> readPictureBytes(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        throw OcrFailure("The picture file cannot be opened: " + path);
    }
    if (size > TesseractOcrEngine::kMaxPictureBytes) {
        throw OcrFailure("The picture file is too large to read");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw OcrFailure("The picture file cannot be opened: " + path);
    }
    std::vector<l_uint8> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        throw OcrFailure("The picture file could not be read whole");
    }
    return bytes;
}

// Decodes only after the header shows a picture within the limits.
PixHandle decodePicture(const std::vector<l_uint8>& bytes) {
    if (bytes.empty()) {
        throw OcrFailure("The picture file is empty");
    }
    l_int32 format = 0;
    l_int32 width = 0;
    l_int32 height = 0;
    l_int32 bitsPerSample = 0;
    l_int32 samplesPerPixel = 0;
    l_int32 colourMapped = 0;
    if (pixReadHeaderMem(bytes.data(), bytes.size(), &format, &width, &height, &bitsPerSample, &samplesPerPixel,
                         &colourMapped) != 0) {
        throw OcrFailure("The file is not a picture that can be read");
    }
    if (width < TesseractOcrEngine::kMinSide || height < TesseractOcrEngine::kMinSide) {
        throw OcrFailure("The picture is too small to hold text");
    }
    if (static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height) > TesseractOcrEngine::kMaxPixelCount) {
        throw OcrFailure("The picture has too many pixels to read");
    }
    PixHandle pix(pixReadMem(bytes.data(), bytes.size()));
    if (!pix) {
        throw OcrFailure("The picture could not be decoded");
    }
    return pix;
}

std::string trimmedLine(std::string text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; };
    while (!text.empty() && isBlank(text.back())) {
        text.pop_back();
    }
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start])) {
        ++start;
    }
    return text.substr(start);
}

}  // namespace

TesseractOcrEngine::TesseractOcrEngine(std::string language, std::string dataPath)
    : language_(std::move(language)), dataPath_(std::move(dataPath)) {}

OcrPageText TesseractOcrEngine::recognize(const std::string& picturePath) {
    const PixHandle pix = decodePicture(readPictureBytes(picturePath));

    tesseract::TessBaseAPI api;
    if (api.Init(dataPath_.empty() ? nullptr : dataPath_.c_str(), language_.c_str()) != 0) {
        throw OcrFailure("The text recogniser has no data for the language " + language_);
    }
    api.SetPageSegMode(tesseract::PSM_AUTO);
    api.SetImage(pix.get());
    if (api.Recognize(nullptr) != 0) {
        throw OcrFailure("The text recogniser could not read the picture");
    }

    OcrPageText page;
    const std::unique_ptr<tesseract::ResultIterator> lines(api.GetIterator());
    if (lines) {
        constexpr auto level = tesseract::RIL_TEXTLINE;
        do {
            if (lines->Empty(level)) {
                continue;
            }
            const std::unique_ptr<char, TextDeleter> raw(lines->GetUTF8Text(level));
            std::string text = trimmedLine(raw ? std::string(raw.get()) : std::string());
            if (text.empty()) {
                continue;
            }
            OcrLine line;
            line.text = std::move(text);
            line.confidence = static_cast<double>(lines->Confidence(level)) / 100.0;
            int left = 0;
            int top = 0;
            int right = 0;
            int bottom = 0;
            if (lines->BoundingBox(level, &left, &top, &right, &bottom)) {
                line.region = OcrRegion{left, top, right - left, bottom - top};
            }
            page.lines.push_back(std::move(line));
        } while (lines->Next(level));
    }
    return page;
}

}  // namespace quorvel
