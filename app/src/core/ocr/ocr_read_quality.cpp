#include "core/ocr/ocr_read_quality.h"

namespace quorvel {
namespace {

int intField(const nlohmann::json& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end() || !found->is_number()) {
        return 0;
    }
    return found->is_number_integer() ? found->get<int>() : static_cast<int>(found->get<double>());
}

}  // namespace

bool OcrReadQuality::isLow() const {
    return pagesNotRead > 0 || (lineCount > 0 && averageScore < kLowAverageScore);
}

nlohmann::json::object_t OcrReadQuality::toMetadata() const {
    return nlohmann::json::object_t{
        {"pageCount", pageCount},
        {"pagesNotRead", pagesNotRead},
        {"lineCount", lineCount},
        {"weakLineCount", weakLineCount},
        {"unreadRegionCount", unreadRegionCount},
        {"averageScore", averageScore},
        {"estimated", estimated},
    };
}

std::optional<OcrReadQuality> OcrReadQuality::fromMetadata(const nlohmann::json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    OcrReadQuality quality;
    quality.pageCount = intField(value, "pageCount");
    quality.pagesNotRead = intField(value, "pagesNotRead");
    quality.lineCount = intField(value, "lineCount");
    quality.weakLineCount = intField(value, "weakLineCount");
    quality.unreadRegionCount = intField(value, "unreadRegionCount");
    const auto score = value.find("averageScore");
    if (score != value.end() && score->is_number()) {
        quality.averageScore = score->get<double>();
    }
    const auto estimated = value.find("estimated");
    quality.estimated = estimated != value.end() && estimated->is_boolean() && estimated->get<bool>();
    return quality;
}

}  // namespace quorvel
