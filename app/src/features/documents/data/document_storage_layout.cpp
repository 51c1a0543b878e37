#include "features/documents/data/document_storage_layout.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/ascii_case.h"
#include "text/uri_encoding.h"

namespace quorvel::documents {

namespace {

constexpr std::string_view kDefaultPrimaryExtension = ".pdf";
constexpr std::string_view kDownloadPathStart = "/v0/b/";
constexpr std::string_view kDownloadObjectMarker = "/o/";
// A plain object address names the bucket and then at least three segments of the object path.
constexpr std::size_t kMinObjectAddressSegments = 4;

constexpr auto kContentTypes = std::to_array<std::pair<std::string_view, std::string_view>>({
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".png", "image/png"},
    {".gif", "image/gif"},
    {".webp", "image/webp"},
    {".pdf", "application/pdf"},
    {".doc", "application/msword"},
    {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {".xls", "application/vnd.ms-excel"},
    {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {".ppt", "application/vnd.ms-powerpoint"},
    {".pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {".odt", "application/vnd.oasis.opendocument.text"},
    {".ods", "application/vnd.oasis.opendocument.spreadsheet"},
    {".odp", "application/vnd.oasis.opendocument.presentation"},
    {".zip", "application/zip"},
    {".gz", "application/gzip"},
    {".tgz", "application/gzip"},
    {".tar", "application/x-tar"},
    {".epub", "application/epub+zip"},
    {".eml", "message/rfc822"},
    {".bmp", "image/bmp"},
    {".tif", "image/tiff"},
    {".tiff", "image/tiff"},
    {".heic", "image/heic"},
    {".mp3", "audio/mpeg"},
    {".wav", "audio/wav"},
    {".m4a", "audio/mp4"},
    {".flac", "audio/flac"},
    {".ogg", "audio/ogg"},
    {".mp4", "video/mp4"},
    {".m4v", "video/mp4"},
    {".mov", "video/quicktime"},
    {".webm", "video/webm"},
    {".txt", "text/plain"},
    {".text", "text/plain"},
    {".log", "text/plain"},
    {".md", "text/markdown"},
    {".markdown", "text/markdown"},
    {".csv", "text/csv"},
    {".tsv", "text/tab-separated-values"},
    {".rtf", "application/rtf"},
    {".json", "application/json"},
    {".xml", "application/xml"},
    {".qvdesign", "application/vnd.quorvel.design+json"},
});

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string documentPrefix(std::string_view userId, std::string_view documentId) {
    return documentStorageFolder(userId, documentId) + "/";
}

struct AddressParts {
    std::string host;  // lower case, without the port
    std::string path;  // up to "?" or "#"
};

std::optional<AddressParts> splitAddress(std::string_view address) {
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string scheme = text::asciiLower(address.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") {
        return std::nullopt;
    }
    std::string_view rest = address.substr(schemeEnd + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        authority = authority.substr(0, colon);
    }
    const std::size_t pathEnd = rest.find_first_of("?#");
    return AddressParts{text::asciiLower(authority), std::string(rest.substr(0, pathEnd))};
}

bool listed(const std::vector<std::string>& hosts, const std::string& host) {
    return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

// "^/v0/b/[^/]+/o/(.+)$", percent-decoded.
std::optional<std::string> downloadAddressObject(std::string_view path) {
    if (!path.starts_with(kDownloadPathStart)) {
        return std::nullopt;
    }
    path.remove_prefix(kDownloadPathStart.size());
    const std::size_t bucketEnd = path.find('/');
    if (bucketEnd == 0 || bucketEnd == std::string_view::npos) {
        return std::nullopt;
    }
    path.remove_prefix(bucketEnd);
    if (!path.starts_with(kDownloadObjectMarker) || path.size() == kDownloadObjectMarker.size()) {
        return std::nullopt;
    }
    return text::percentDecode(path.substr(kDownloadObjectMarker.size()));
}

std::optional<std::string> objectAddressObject(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            segments.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    if (segments.size() < kMinObjectAddressSegments) {
        return std::nullopt;
    }
    std::string joined;
    for (std::size_t i = 1; i < segments.size(); ++i) {
        if (i > 1) {
            joined += '/';
        }
        joined += segments[i];
    }
    return joined;
}

}  // namespace

std::string documentStorageFolder(std::string_view userId, std::string_view documentId) {
    return "users/" + std::string(userId) + "/documents/" + std::string(documentId);
}

std::string primaryFileObjectPath(std::string_view userId, std::string_view documentId, std::string_view extension) {
    return documentPrefix(userId, documentId) + "document" +
           std::string(extension.empty() ? kDefaultPrimaryExtension : extension);
}

std::string pageImageObjectPath(std::string_view userId, std::string_view documentId, std::size_t position,
                                std::string_view extension) {
    return documentPrefix(userId, documentId) + "page_" + std::to_string(position) + std::string(extension);
}

std::string designPreviewObjectPath(std::string_view userId, std::string_view documentId) {
    return documentPrefix(userId, documentId) + std::string(kDesignPreviewObjectName);
}

std::string fileExtensionOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return std::string(name.substr(dot));
}

std::string_view contentTypeForExtension(std::string_view extension) {
    if (extension.empty() || extension.front() != '.') {
        return kOctetStreamContentType;
    }
    const std::string lower = text::asciiLower(extension);
    for (const auto& [known, type] : kContentTypes) {
        if (known == lower) {
            return type;
        }
    }
    return kOctetStreamContentType;
}

std::optional<std::string> storageObjectPathInDocument(std::string_view value, std::string_view documentId,
                                                       std::string_view userId, const StorageAddressHosts& hosts) {
    const std::string_view candidate = trimmed(value);
    if (candidate.empty()) {
        return std::nullopt;
    }
    const std::string prefix = documentPrefix(userId, documentId);
    if (candidate.starts_with(prefix)) {
        return std::string(candidate);
    }
    const std::optional<AddressParts> address = splitAddress(candidate);
    if (!address) {
        return std::nullopt;
    }
    std::optional<std::string> object;
    if (listed(hosts.downloadHosts, address->host)) {
        object = downloadAddressObject(address->path);
    } else if (listed(hosts.objectHosts, address->host)) {
        object = objectAddressObject(address->path);
    }
    if (object && object->starts_with(prefix)) {
        return object;
    }
    return std::nullopt;
}

}  // namespace quorvel::documents
