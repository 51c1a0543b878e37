#include "features/documents/data/image_document_text.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/async/task.h"
#include "core/failures/swallowed_failure.h"
#include "core/ocr/ocr_read_quality.h"
#include "core/ocr/scan_text_reader.h"

namespace quorvel::documents {
namespace {

constexpr std::string_view kPictureNotReadWarning = "Picture could not be read";
constexpr std::string_view kSaveFailedWarning = "Text read from a picture could not be saved: ";

bool isBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlankChar(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlankChar(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isBlank(std::string_view text) { return trimmed(text).empty(); }

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && lowerAscii(text.substr(0, prefix.size())) == prefix;
}

bool isWebAddress(std::string_view reference) {
    const std::string_view text = trimmed(reference);
    return startsWithIgnoringCase(text, "http://") || startsWithIgnoringCase(text, "https://");
}

// The path part of an address ("scheme://authority/path?query#fragment"); the text itself when it
// is no address.
std::string_view pathPart(std::string_view reference) {
    const std::size_t scheme = reference.find("://");
    if (scheme == std::string_view::npos || scheme == 0) {
        return reference;
    }
    for (std::size_t i = 0; i < scheme; ++i) {
        const char c = reference[i];
        const bool schemeChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '+' || c == '-' || c == '.';
        if (!schemeChar) {
            return reference;
        }
    }
    std::string_view rest = reference.substr(scheme + 3);
    const std::size_t end = rest.find_first_of("?#");
    rest = rest.substr(0, end);
    const std::size_t slash = rest.find('/');
    return slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
}

std::string extensionOf(std::string_view reference) {
    const std::string_view path = pathPart(reference);
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    return lowerAscii(path.substr(dot + 1));
}

bool isPictureExtension(std::string_view extension) {
    return std::find(std::begin(kImageDocumentExtensions), std::end(kImageDocumentExtensions), extension) !=
           std::end(kImageDocumentExtensions);
}

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string primaryPath(const Document& document) {
    return document.pdfPath ? std::string(trimmed(*document.pdfPath)) : std::string();
}

// The library's preview of the document is a picture: the MIME type decides when it names a
// kind, else the file's extension, else the image paths.
bool previewIsImage(const Document& document) {
    const std::string mime = lowerAscii(trimmed(document.mimeType.value_or("")));
    if (mime.rfind("image/", 0) == 0) {
        return true;
    }
    if (!mime.empty() && mime != "application/octet-stream") {
        return false;
    }
    const std::string primary = primaryPath(document);
    const std::string extension = extensionOf(primary);
    if (!extension.empty()) {
        return isPictureExtension(extension);
    }
    return !document.imagePaths.empty() && (isImageReference(document.imagePaths.front()) || primary.empty());
}

ScanPageReading failedReading(const std::string& path) {
    ScanPageReading reading;
    reading.path = path;
    reading.notRead = true;
    return reading;
}

Task<std::optional<std::string>> localPathFor(const std::string& source, const PictureFetcher& fetcher) {
    if (isLocalDocumentReference(source)) {
        co_return fileExists(source) ? std::optional<std::string>(source) : std::nullopt;
    }
    if (!fetcher) {
        co_return std::nullopt;
    }
    std::optional<std::string> fetched;
    try {
        fetched = co_await fetcher(source);
    } catch (...) {
        fetched.reset();
    }
    if (fetched && (fetched->empty() || !fileExists(*fetched))) {
        fetched.reset();
    }
    co_return fetched;
}

Task<ImageTextResult> readTask(Document document, PictureFetcher fetcher, PicturePageReader reader,
                               ImageTextSaver save, ImageTextReading context) {
    std::vector<ScanPageReading> readings;
    int failedCount = 0;
    int unavailableCount = 0;
    for (const std::string& source : imageDocumentSources(document)) {
        const std::optional<std::string> localPath = co_await localPathFor(source, fetcher);
        if (!localPath) {
            ++unavailableCount;
            continue;
        }
        std::optional<ScanPageReading> reading;
        std::exception_ptr readError;
        try {
            reading = co_await reader(*localPath).timeoutOrFail(kPictureReadTimeout);
        } catch (...) {
            readError = std::current_exception();
        }
        if (!reading) {
            const std::string error = failureText(readError);
            context.logger.warning(kPictureNotReadWarning, error);
            reading = failedReading(*localPath);
        }
        if (reading->notRead) {
            ++failedCount;
        }
        readings.push_back(std::move(*reading));
    }
    if (readings.empty()) {
        co_return ImageTextResult{ImageTextOutcome::pictureUnavailable, {}, std::nullopt};
    }

    const ScanComposition composition = ScanTextReader::compose(readings);
    if (isBlank(composition.text)) {
        ImageTextOutcome outcome = ImageTextOutcome::noText;
        if (failedCount > 0) {
            outcome = ImageTextOutcome::failed;
        } else if (unavailableCount > 0) {
            outcome = ImageTextOutcome::pictureUnavailable;
        }
        co_return ImageTextResult{outcome, {}, std::nullopt};
    }

    Document updated = document;
    updated.rawText = composition.text;
    updated.updatedAt = context.clock.now();
    DocumentMap metadata = document.metadata.value_or(DocumentMap{});
    metadata[OcrReadQuality::kMetadataKey] = composition.quality.toMetadata();
    updated.metadata = std::move(metadata);

    std::optional<std::string> saveError;
    try {
        saveError = co_await save(updated);
    } catch (...) {
        saveError = failureText(std::current_exception());
    }
    if (saveError) {
        context.logger.warning(std::string(kSaveFailedWarning) + *saveError);
        co_return ImageTextResult{ImageTextOutcome::saveFailed, composition.text, std::nullopt};
    }
    co_return ImageTextResult{ImageTextOutcome::read, composition.text, std::move(updated)};
}

}  // namespace

std::optional<std::string_view> imageTextOutcomeMessageKey(ImageTextOutcome outcome) {
    switch (outcome) {
    case ImageTextOutcome::read:
        return std::nullopt;
    case ImageTextOutcome::saveFailed:
        return "docTextPictureSaveFailed";
    case ImageTextOutcome::noText:
        return "docTextPictureNoText";
    case ImageTextOutcome::failed:
        return "docTextPictureFailed";
    case ImageTextOutcome::pictureUnavailable:
        return "docTextPictureUnavailable";
    }
    return std::nullopt;
}

std::optional<std::string_view> imageTextOutcomeEnglishMessage(ImageTextOutcome outcome) {
    switch (outcome) {
    case ImageTextOutcome::read:
        return std::nullopt;
    case ImageTextOutcome::saveFailed:
        return "The text was read but could not be saved. Try again.";
    case ImageTextOutcome::noText:
        return "No text was found in this picture.";
    case ImageTextOutcome::failed:
        return "The text in this picture could not be read. Try again.";
    case ImageTextOutcome::pictureUnavailable:
        return "This picture is not on this device and could not be downloaded. Check your connection and try "
               "again.";
    }
    return std::nullopt;
}

std::optional<std::string> imageTextOutcomeMessage(
    ImageTextOutcome outcome, const std::function<std::optional<std::string>(std::string_view key)>& lookup) {
    const std::optional<std::string_view> key = imageTextOutcomeMessageKey(outcome);
    if (!key) {
        return std::nullopt;
    }
    if (lookup) {
        if (std::optional<std::string> text = lookup(*key)) {
            return text;
        }
    }
    return std::string(*imageTextOutcomeEnglishMessage(outcome));
}

bool isImageReference(std::string_view reference) { return isPictureExtension(extensionOf(reference)); }

bool isLocalDocumentReference(std::string_view reference) {
    const std::string_view text = trimmed(reference);
    return !isWebAddress(text) && !startsWithIgnoringCase(text, "gs://") && !startsWithIgnoringCase(text, "blob:") &&
           !startsWithIgnoringCase(text, "data:");
}

bool isImageDocument(const Document& document) {
    const std::string primary = primaryPath(document);
    if (primary.empty()) {
        return !document.imagePaths.empty();
    }
    return previewIsImage(document) || isImageReference(primary) ||
           lowerAscii(document.mimeType.value_or("")).rfind("image/", 0) == 0;
}

std::vector<std::string> imageDocumentSources(const Document& document) {
    if (document.metadata) {
        const auto listed = document.metadata->find(std::string(kLocalImagePathsKey));
        if (listed != document.metadata->end() && listed->second.is_array()) {
            std::vector<std::string> existing;
            for (const nlohmann::json& item : listed->second) {
                if (item.is_string() && !item.get_ref<const std::string&>().empty() &&
                    fileExists(item.get_ref<const std::string&>())) {
                    existing.push_back(item.get<std::string>());
                }
            }
            if (!existing.empty()) {
                return existing;
            }
        }
    }
    if (!document.imagePaths.empty()) {
        return document.imagePaths;
    }
    const std::string primary = primaryPath(document);
    return primary.empty() ? std::vector<std::string>{} : std::vector<std::string>{primary};
}

Future<ImageTextResult> readImageDocumentText(Document document, PictureFetcher fetcher, PicturePageReader reader,
                                              ImageTextSaver save, ImageTextReading context) {
    Scheduler& scheduler = context.scheduler;
    return readTask(std::move(document), std::move(fetcher), std::move(reader), std::move(save), context)
        .start(scheduler);
}

}  // namespace quorvel::documents
