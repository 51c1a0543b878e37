#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/logging/app_logger.h"
#include "core/ocr/scan_page_reading.h"
#include "features/documents/domain/document.h"

namespace quorvel::documents {

// How reading the text of a picture document ended.
enum class ImageTextOutcome { read, saveFailed, noText, failed, pictureUnavailable };

// The catalog key of the outcome's message; none for `read`.
std::optional<std::string_view> imageTextOutcomeMessageKey(ImageTextOutcome outcome);
// The English text of that message, used when the catalog lacks the key; none for `read`.
std::optional<std::string_view> imageTextOutcomeEnglishMessage(ImageTextOutcome outcome);
// The message for the user: `lookup` gives a catalog key's text or none; the English text stands
// in where it gives none.
std::optional<std::string> imageTextOutcomeMessage(
    ImageTextOutcome outcome, const std::function<std::optional<std::string>(std::string_view key)>& lookup);

struct ImageTextResult {
    ImageTextOutcome outcome = ImageTextOutcome::failed;
    // The text read; empty unless something was read.
    std::string text;
    // The saved document, only for `read`.
    std::optional<Document> document;
};

// The picture extensions a document's file may have.
inline constexpr std::string_view kImageDocumentExtensions[] = {"jpg", "jpeg", "png", "heic", "heif",
                                                                "webp", "bmp",  "gif", "tif",  "tiff"};
// The metadata key of the paths of the document's page pictures on this device.
inline constexpr std::string_view kLocalImagePathsKey = "localImagePaths";
// How long one picture may take to read before it counts as failed.
inline constexpr std::chrono::seconds kPictureReadTimeout{45};

// True when the path part of `reference` (an address or a file path) ends in a picture extension,
// compared lower-cased.
bool isImageReference(std::string_view reference);
// True when `reference` is not a web address and not a "gs://", "blob:" or "data:" reference.
bool isLocalDocumentReference(std::string_view reference);
// True when the document is a picture (a photographed page, a scan saved as an image).
bool isImageDocument(const Document& document);
// The picture references to read: the existing files of "localImagePaths", else the image paths,
// else the primary file path alone; empty when there is none of them.
std::vector<std::string> imageDocumentSources(const Document& document);

// A reference that is not on this device, fetched: the local path or none. May fail.
using PictureFetcher = std::function<Future<std::optional<std::string>>(const std::string& reference)>;
// Reads one local picture. May fail.
using PicturePageReader = std::function<Future<ScanPageReading>(const std::string& localPath)>;
// Saves the updated document: an error text, or none when saved.
using ImageTextSaver = std::function<Future<std::optional<std::string>>(Document updated)>;

// Collaborators of readImageDocumentText; all must outlive the returned future.
struct ImageTextReading {
    Scheduler& scheduler;
    const WallClock& clock;
    AppLogger& logger;
};

// Reads the text of every picture of the document and, when any was found, saves it as the
// document's raw text with its read quality under "ocrQuality". Never fails: problems become
// outcomes.
Future<ImageTextResult> readImageDocumentText(Document document, PictureFetcher fetcher, PicturePageReader reader,
                                              ImageTextSaver save, ImageTextReading context);

}  // namespace quorvel::documents
