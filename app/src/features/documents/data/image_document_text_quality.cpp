#include "features/documents/data/image_document_text_quality.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "features/documents/data/image_document_text.h"

namespace quorvel::documents {
namespace {

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

bool existingLocalFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && isLocalDocumentReference(path) && std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<OcrReadQuality> documentReadQuality(const Document& document) {
    if (!document.rawText || isBlank(*document.rawText)) {
        return std::nullopt;
    }
    if (document.metadata) {
        const auto stored = document.metadata->find(OcrReadQuality::kMetadataKey);
        if (stored != document.metadata->end()) {
            if (auto quality = OcrReadQuality::fromMetadata(stored->second)) {
                return quality;
            }
        }
    }
    if (!isImageDocument(document)) {
        return std::nullopt;
    }
    // Text of a picture read before qualities were kept: nothing measured, so nothing to warn of.
    OcrReadQuality estimate;
    estimate.estimated = true;
    estimate.pageCount = static_cast<int>(std::max<std::size_t>(1, imageDocumentSources(document).size()));
    estimate.averageScore = OcrReadQuality::kLowAverageScore;
    return estimate;
}

std::vector<std::string> documentPageImages(const Document& document) {
    std::vector<std::string> references;
    bool listed = false;
    if (document.metadata) {
        const auto local = document.metadata->find(std::string(kLocalImagePathsKey));
        if (local != document.metadata->end() && local->second.is_array()) {
            listed = true;
            for (const nlohmann::json& item : local->second) {
                references.push_back(item.is_string() ? item.get<std::string>() : std::string());
            }
        }
    }
    if (!listed) {
        references = document.imagePaths;
    }
    for (std::string& reference : references) {
        if (!existingLocalFile(reference)) {
            reference.clear();
        }
    }
    return references;
}

bool ocrQualityNoticeShows(const std::optional<OcrReadQuality>& quality) {
    return quality && (quality->isLow() || quality->hasUnreadText());
}

}  // namespace quorvel::documents
