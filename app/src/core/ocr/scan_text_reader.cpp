#include "core/ocr/scan_text_reader.h"

#include <exception>
#include <string_view>
#include <utility>

namespace quorvel {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

ScanTextReader::ScanTextReader(std::shared_ptr<OcrEngine> engine, Scheduler& scheduler)
    : engine_(std::move(engine)), scheduler_(scheduler), worker_(std::make_unique<OcrWorker>()) {}

Future<ScanPageReading> ScanTextReader::readPage(std::string picturePath) {
    auto promise = std::make_shared<Promise<ScanPageReading>>(scheduler_);
    Future<ScanPageReading> result = promise->future();
    worker_->submit([engine = engine_, promise, path = std::move(picturePath)]() mutable {
        try {
            const OcrPageText page = engine->recognize(path);
            promise->setValue(pageReading(std::move(path), page));
        } catch (...) {
            promise->setException(std::current_exception());
        }
    });
    return result;
}

ScanPageReading ScanTextReader::pageReading(std::string path, const OcrPageText& page) {
    ScanPageReading reading;
    reading.path = std::move(path);
    for (const OcrLine& line : page.lines) {
        const std::string_view text = trimmed(line.text);
        if (text.empty()) {
            continue;
        }
        if (line.confidence < kUnreadLineScore) {
            reading.unreadRegions.push_back(line.region);
            continue;
        }
        if (!reading.text.empty()) {
            reading.text += '\n';
        }
        reading.text += text;
        reading.lineScores.push_back(line.confidence);
    }
    if (reading.lineScores.empty()) {
        reading.notRead = !reading.unreadRegions.empty();
        reading.skipReason = reading.notRead ? kSkipUnreadable : kSkipNoText;
    }
    return reading;
}

ScanComposition ScanTextReader::compose(const std::vector<ScanPageReading>& readings) {
    ScanComposition composition;
    OcrReadQuality& quality = composition.quality;
    double scoreSum = 0.0;
    for (const ScanPageReading& reading : readings) {
        ++quality.pageCount;
        if (reading.notRead) {
            ++quality.pagesNotRead;
        }
        quality.unreadRegionCount += static_cast<int>(reading.unreadRegions.size());
        for (const double score : reading.lineScores) {
            ++quality.lineCount;
            scoreSum += score;
            if (score < OcrReadQuality::kWeakLineScore) {
                ++quality.weakLineCount;
            }
        }
        const std::string_view text = trimmed(reading.text);
        if (!text.empty()) {
            if (!composition.text.empty()) {
                composition.text += "\n\n";
            }
            composition.text += text;
        }
    }
    quality.averageScore = quality.lineCount > 0 ? scoreSum / quality.lineCount : 0.0;
    return composition;
}

}  // namespace quorvel
