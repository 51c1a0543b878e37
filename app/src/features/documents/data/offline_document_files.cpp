#include "features/documents/data/offline_document_files.h"

#include <string>
#include <string_view>

#include "core/design_format/design_names.h"
#include "features/documents/data/offline_file_io.h"
#include "text/ascii_case.h"

namespace quorvel::documents {

namespace {

constexpr std::string_view kWebPrefix = "http";
constexpr std::string_view kGenericMimeType = "application/octet-stream";

bool isLocalFile(const std::string& path) {
    return !path.starts_with(kWebPrefix) && isExistingFile(path);
}

std::string mimeEssence(const std::string& mimeType) {
    std::string lower = text::asciiLower(mimeType.substr(0, mimeType.find(';')));
    const auto first = lower.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = lower.find_last_not_of(" \t\r\n");
    return lower.substr(first, last - first + 1);
}

}  // namespace

bool hasOfflineContent(const Document& document) {
    if (document.pdfPath && !document.pdfPath->starts_with(kWebPrefix)) {
        return isExistingFile(*document.pdfPath);
    }
    for (const std::string& image : document.imagePaths) {
        if (isLocalFile(image)) {
            return true;
        }
    }
    return false;
}

bool isDesignDocumentRecord(const Document& document) {
    const std::string mime = document.mimeType ? mimeEssence(*document.mimeType) : std::string();
    if (!mime.empty() && mime != kGenericMimeType) {
        return design_format::isDesignMimeType(mime);
    }
    if (document.pdfPath && design_format::isDesignFileName(*document.pdfPath)) {
        return true;
    }
    return document.storagePath && design_format::isDesignFileName(*document.storagePath);
}

}  // namespace quorvel::documents
