#include "features/documents/data/offline_payload_names.h"

#include <array>
#include <charconv>
#include <utility>

#include "core/files/supported_document_types.h"
#include "features/documents/data/offline_cache_constants.h"
#include "text/ascii_case.h"

namespace quorvel::documents {

namespace {

constexpr std::string_view kMainFileStem = "pdf";
constexpr std::string_view kPageImageStem = "image_";
constexpr std::string_view kFallbackMainExtension = ".pdf";
constexpr std::string_view kFallbackImageExtension = ".jpg";
constexpr std::size_t kMaxSourceExtensionLength = 5;

constexpr std::array<std::pair<std::string_view, std::string_view>, 25> kMimeExtensions{{
    {"application/pdf", "pdf"},
    {"image/png", "png"},
    {"image/jpeg", "jpg"},
    {"image/jpg", "jpg"},
    {"image/gif", "gif"},
    {"image/webp", "webp"},
    {"image/heic", "heic"},
    {"image/heif", "heif"},
    {"image/bmp", "bmp"},
    {"image/tiff", "tif"},
    {"application/msword", "doc"},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx"},
    {"application/vnd.ms-excel", "xls"},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx"},
    {"application/vnd.ms-powerpoint", "ppt"},
    {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "pptx"},
    {"application/vnd.oasis.opendocument.text", "odt"},
    {"application/vnd.oasis.opendocument.spreadsheet", "ods"},
    {"application/vnd.oasis.opendocument.presentation", "odp"},
    {"application/rtf", "rtf"},
    {"text/rtf", "rtf"},
    {"text/plain", "txt"},
    {"text/csv", "csv"},
    {"text/markdown", "md"},
    {"application/vnd.quorvel.design+json", "qvdesign"},
}};

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimAscii(std::string_view text) {
    while (!text.empty() && isAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isAsciiSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string normalizedMimeType(std::optional<std::string_view> mimeType) {
    if (!mimeType) {
        return {};
    }
    std::string lower = text::asciiLower(*mimeType);
    std::string_view kept(lower);
    kept = kept.substr(0, kept.find(';'));
    return std::string(trimAscii(kept));
}

bool isShortAlphanumeric(std::string_view text) {
    if (text.empty() || text.size() > kMaxSourceExtensionLength) {
        return false;
    }
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// The path part of an address or local path: without "scheme://authority", query and fragment.
std::string_view uriPath(std::string_view source) {
    const std::size_t schemeEnd = source.find("://");
    if (schemeEnd != std::string_view::npos && schemeEnd > 0) {
        const std::string_view afterScheme = source.substr(schemeEnd + 3);
        const std::size_t pathStart = afterScheme.find_first_of("/?#");
        source = pathStart == std::string_view::npos ? std::string_view() : afterScheme.substr(pathStart);
    }
    return source.substr(0, source.find_first_of("?#"));
}

}  // namespace

std::string mainFileExtension(std::string_view source, std::optional<std::string_view> mimeType) {
    const std::string mime = normalizedMimeType(mimeType);
    for (const auto& [type, extension] : kMimeExtensions) {
        if (type == mime) {
            return "." + std::string(extension);
        }
    }
    const std::string fromSource = files::SupportedDocumentTypes::extensionOf(source);
    if (isShortAlphanumeric(fromSource)) {
        return "." + fromSource;
    }
    return std::string(kFallbackMainExtension);
}

std::string pageImageExtension(std::string_view source) {
    std::string extension;
    const std::string_view path = uriPath(source);
    if (const std::size_t dot = path.rfind('.'); dot != std::string_view::npos) {
        extension = std::string(path.substr(dot + 1));
    } else if (const std::size_t textDot = source.rfind('.'); textDot != std::string_view::npos) {
        const std::string_view after = source.substr(textDot + 1);
        extension = std::string(after.substr(0, after.find('?')));
    } else {
        return std::string(kFallbackImageExtension);
    }
    extension = extension.substr(0, extension.find('?'));
    // A dot before the last separator ("https://host.com/page") names no extension; such a name
    // could not be written as a file.
    if (extension.find_first_of("/\\") != std::string::npos || extension.find('\0') != std::string::npos) {
        return std::string(kFallbackImageExtension);
    }
    return "." + extension;
}

std::string payloadFileName(std::string_view kind, std::string_view source, std::optional<std::string_view> mimeType) {
    if (kind == kMainFileStem) {
        return std::string(kMainFileStem) + mainFileExtension(source, mimeType);
    }
    return std::string(kind) + pageImageExtension(source);
}

std::string mainFileNameFor(const std::optional<std::string>& pdfPath, const std::optional<std::string>& mimeType) {
    const std::optional<std::string_view> mime =
        mimeType ? std::optional<std::string_view>(*mimeType) : std::optional<std::string_view>();
    return payloadFileName(kMainFileStem, pdfPath ? std::string_view(*pdfPath) : std::string_view(), mime);
}

std::string pageImageName(std::size_t index, std::string_view source) {
    return std::string(kPageImageStem) + std::to_string(index) + pageImageExtension(source);
}

bool isPartialFileName(std::string_view name) {
    return name.ends_with(kPartialFileSuffix);
}

bool isMainFileName(std::string_view name) {
    return name.starts_with("pdf.") && !isPartialFileName(name);
}

bool isAnyMainFileName(std::string_view name) {
    return (name == kMainFileStem || name.starts_with("pdf.")) && !isPartialFileName(name);
}

std::optional<std::size_t> pageImageNumber(std::string_view name) {
    const std::size_t at = name.find(kPageImageStem);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(at + kPageImageStem.size());
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end == digits.data()) {
        return std::nullopt;
    }
    return number;
}

}  // namespace quorvel::documents
