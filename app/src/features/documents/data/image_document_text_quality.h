#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ocr/ocr_read_quality.h"
#include "features/documents/domain/document.h"

namespace quorvel::documents {

// The read quality of the document's raw text: the stored "ocrQuality", else an estimate for a
// picture document; none when the raw text is blank or nothing can be said.
std::optional<OcrReadQuality> documentReadQuality(const Document& document);

// The document's page pictures ("localImagePaths" when it is a list, else the image paths): a
// path of an existing file on this device is kept, any other entry becomes an empty text.
std::vector<std::string> documentPageImages(const Document& document);

// True when a reading should be pointed out to the user: low, or with text left unread.
bool ocrQualityNoticeShows(const std::optional<OcrReadQuality>& quality);

// How reading the unread regions with the online reader ended.
enum class UnreadOnlineOutcome { added, nothingToRead, saveFailed, failed };

}  // namespace quorvel::documents
