#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace quorvel {

// How well the text of one document's pictures was read, kept with the document under the
// metadata key "ocrQuality" so screens can warn about a weak reading.
struct OcrReadQuality {
    // The metadata key under which a document keeps its quality.
    static constexpr const char* kMetadataKey = "ocrQuality";
    // A read line scoring below this is weak.
    static constexpr double kWeakLineScore = 0.6;
    // A reading whose average line score is below this is low.
    static constexpr double kLowAverageScore = 0.7;

    int pageCount = 0;
    int pagesNotRead = 0;
    int lineCount = 0;
    int weakLineCount = 0;
    int unreadRegionCount = 0;
    // The mean score of the read lines, 0 to 1; 0 when no line was read.
    double averageScore = 0.0;
    // True when guessed from the document instead of measured by a reading.
    bool estimated = false;

    bool isLow() const;
    bool hasUnreadText() const { return unreadRegionCount > 0; }

    nlohmann::json::object_t toMetadata() const;
    // Lenient: missing or mistyped fields take their defaults; none when `value` is no map.
    static std::optional<OcrReadQuality> fromMetadata(const nlohmann::json& value);

    bool operator==(const OcrReadQuality&) const = default;
};

}  // namespace quorvel
