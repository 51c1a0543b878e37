#include "core/router/viewer_source.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "core/router/route_location.h"
#include "regex/regex.h"
#include "text/ascii_case.h"

namespace quorvel::router {
namespace {

bool startsWithNoCase(std::string_view value, std::string_view prefix) {
    return value.size() >= prefix.size() && text::asciiLower(value.substr(0, prefix.size())) == prefix;
}

bool isWebAddress(std::string_view text) {
    return startsWithNoCase(text, "http://") || startsWithNoCase(text, "https://");
}

std::string trimAscii(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t\r\n\f\v");
    if (begin == std::string_view::npos) {
        return {};
    }
    const auto end = text.find_last_not_of(" \t\r\n\f\v");
    return std::string(text.substr(begin, end - begin + 1));
}

std::optional<int> pageFrom(const nlohmann::json& value) {
    std::optional<long long> page;
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto unsignedValue = value.get<std::uint64_t>();
            if (unsignedValue <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                page = static_cast<long long>(unsignedValue);
            }
        } else {
            page = value.get<std::int64_t>();
        }
    } else if (value.is_number_float()) {
        const double real = value.get<double>();
        if (std::isfinite(real) && std::abs(real) < 1e15) {
            page = static_cast<long long>(std::trunc(real));
        }
    } else if (value.is_string()) {
        const std::string text = trimAscii(value.get_ref<const std::string&>());
        std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
        if (i < text.size() && text.size() - i <= 12) {
            long long parsed = 0;
            bool digits = true;
            for (std::size_t j = i; j < text.size(); ++j) {
                if (text[j] < '0' || text[j] > '9') {
                    digits = false;
                    break;
                }
                parsed = parsed * 10 + (text[j] - '0');
            }
            if (digits) {
                page = text[0] == '-' ? -parsed : parsed;
            }
        }
    }
    if (!page || *page < 1 || *page > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*page);
}

std::string stripEllipsis(std::string text) {
    static constexpr std::array<std::string_view, 2> kEllipses = {"\xE2\x80\xA6", "..."};
    for (std::string_view ellipsis : kEllipses) {
        if (text.starts_with(ellipsis)) {
            text.erase(0, ellipsis.size());
            text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
            break;
        }
    }
    for (std::string_view ellipsis : kEllipses) {
        if (text.ends_with(ellipsis)) {
            text.erase(text.size() - ellipsis.size());
            const auto last = text.find_last_not_of(' ');
            text.erase(last == std::string::npos ? 0 : last + 1);
            break;
        }
    }
    return text;
}

std::optional<std::string> quoteFrom(const nlohmann::json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    static const regex::Regex kWhiteSpace("\\s+");
    std::string text;
    try {
        text = kWhiteSpace.replaceAll(std::string_view(value.get_ref<const std::string&>()),
                                      [](const regex::RegexMatch&) { return std::string(" "); });
    } catch (const regex::RegexError&) {
        return std::nullopt;
    }
    text = trimAscii(stripEllipsis(trimAscii(text)));
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

// The last path segment of a path or address, without query and fragment.
std::string baseName(std::string_view text) {
    text = text.substr(0, text.find_first_of("?#"));
    const auto slash = text.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

// A "file:" address as a local path: "file:///C:/x.pdf" -> "C:/x.pdf", "file:///home/x" -> "/home/x".
std::optional<std::string> localPathOfFileUrl(std::string_view url) {
    if (!startsWithNoCase(url, "file:")) {
        return std::nullopt;
    }
    auto parsed = parseLocation(url);
    if (!parsed) {
        return std::nullopt;
    }
    auto path = percentDecode(parsed->path);
    if (!path) {
        return std::nullopt;
    }
    if (path->size() >= 3 && (*path)[0] == '/' && (*path)[2] == ':') {
        path->erase(0, 1);
    }
    if (parsed->authority && !parsed->authority->empty() && text::asciiLower(*parsed->authority) != "localhost") {
        return "//" + *parsed->authority + *path;
    }
    return path;
}

// Cloud storage download addresses carry a one-time token that must not be remembered.
std::string normalizedCloudUrl(const std::string& url) {
    auto parsed = parseLocation(url);
    if (!parsed || !parsed->authority || !parsed->query ||
        parsed->authority->find("firebasestorage.googleapis.com") == std::string::npos) {
        return url;
    }
    auto query = parseQuery(*parsed->query);
    if (!query) {
        return url;
    }
    std::vector<std::pair<std::string, std::string>> kept;
    for (auto& pair : query->ordered) {
        if (pair.first != "token") {
            kept.push_back(std::move(pair));
        }
    }
    if (kept.size() == query->ordered.size()) {
        return url;
    }
    parsed->query = encodeQuery(kept);
    if (parsed->query->empty()) {
        parsed->query.reset();
    }
    return parsed->toString();
}

}  // namespace

std::string_view viewerRenderModeName(ViewerRenderMode mode) {
    switch (mode) {
        case ViewerRenderMode::pdf: return "pdf";
        case ViewerRenderMode::image: return "image";
        case ViewerRenderMode::text: return "text";
        case ViewerRenderMode::markdown: return "markdown";
        case ViewerRenderMode::html: return "html";
        case ViewerRenderMode::office: return "office";
        case ViewerRenderMode::spreadsheet: return "spreadsheet";
        case ViewerRenderMode::presentation: return "presentation";
        case ViewerRenderMode::email: return "email";
        case ViewerRenderMode::ebook: return "ebook";
        case ViewerRenderMode::audio: return "audio";
        case ViewerRenderMode::video: return "video";
        case ViewerRenderMode::archive: return "archive";
        case ViewerRenderMode::unsupported: return "unsupported";
    }
    return "unsupported";
}

std::optional<ViewerFocus> ViewerFocus::fromExtra(const nlohmann::json& extraMap) {
    if (!extraMap.is_object()) {
        return std::nullopt;
    }
    ViewerFocus focus;
    if (const auto page = extraMap.find("page"); page != extraMap.end()) {
        focus.page = pageFrom(*page);
    }
    if (const auto quote = extraMap.find("quote"); quote != extraMap.end()) {
        focus.quote = quoteFrom(*quote);
    }
    if (!focus.page && !focus.quote) {
        return std::nullopt;
    }
    return focus;
}

ViewerSource ViewerSource::copyWith(const Changes& changes) const {
    ViewerSource copy = *this;
    if (changes.documentId) {
        copy.documentId = changes.documentId;
    }
    if (changes.workspaceId) {
        copy.workspaceId = changes.workspaceId;
    }
    if (changes.workspaceRefId) {
        copy.workspaceRefId = changes.workspaceRefId;
    }
    if (changes.focus) {
        copy.focus = changes.focus;
    }
    if (changes.startEditing) {
        copy.startEditing = *changes.startEditing;
    }
    if (changes.startSigning) {
        copy.startSigning = *changes.startSigning;
    }
    return copy;
}

ViewerRenderMode ViewerSourceResolver::renderModeFor(std::string_view fileName, std::string_view mimeType) {
    struct Extension {
        std::string_view extension;
        ViewerRenderMode mode;
    };
    static constexpr std::array<Extension, 46> kExtensions = {{
        {"pdf", ViewerRenderMode::pdf},           {"png", ViewerRenderMode::image},
        {"jpg", ViewerRenderMode::image},         {"jpeg", ViewerRenderMode::image},
        {"gif", ViewerRenderMode::image},         {"webp", ViewerRenderMode::image},
        {"bmp", ViewerRenderMode::image},         {"tif", ViewerRenderMode::image},
        {"tiff", ViewerRenderMode::image},        {"heic", ViewerRenderMode::image},
        {"svg", ViewerRenderMode::image},         {"txt", ViewerRenderMode::text},
        {"log", ViewerRenderMode::text},          {"json", ViewerRenderMode::text},
        {"xml", ViewerRenderMode::text},          {"yaml", ViewerRenderMode::text},
        {"yml", ViewerRenderMode::text},          {"md", ViewerRenderMode::markdown},
        {"markdown", ViewerRenderMode::markdown}, {"html", ViewerRenderMode::html},
        {"htm", ViewerRenderMode::html},          {"doc", ViewerRenderMode::office},
        {"docx", ViewerRenderMode::office},       {"odt", ViewerRenderMode::office},
        {"rtf", ViewerRenderMode::office},        {"xls", ViewerRenderMode::spreadsheet},
        {"xlsx", ViewerRenderMode::spreadsheet},  {"ods", ViewerRenderMode::spreadsheet},
        {"csv", ViewerRenderMode::spreadsheet},   {"ppt", ViewerRenderMode::presentation},
        {"pptx", ViewerRenderMode::presentation}, {"odp", ViewerRenderMode::presentation},
        {"eml", ViewerRenderMode::email},         {"msg", ViewerRenderMode::email},
        {"epub", ViewerRenderMode::ebook},        {"mp3", ViewerRenderMode::audio},
        {"wav", ViewerRenderMode::audio},         {"m4a", ViewerRenderMode::audio},
        {"flac", ViewerRenderMode::audio},        {"mp4", ViewerRenderMode::video},
        {"mov", ViewerRenderMode::video},         {"webm", ViewerRenderMode::video},
        {"mkv", ViewerRenderMode::video},         {"zip", ViewerRenderMode::archive},
        {"7z", ViewerRenderMode::archive},        {"tar", ViewerRenderMode::archive},
    }};
    const auto dot = fileName.find_last_of('.');
    if (dot != std::string_view::npos) {
        const std::string extension = text::asciiLower(fileName.substr(dot + 1));
        for (const auto& entry : kExtensions) {
            if (entry.extension == extension) {
                return entry.mode;
            }
        }
    }
    const std::string mime = text::asciiLower(mimeType.substr(0, mimeType.find(';')));
    if (mime == "application/pdf") {
        return ViewerRenderMode::pdf;
    }
    if (mime == "text/markdown") {
        return ViewerRenderMode::markdown;
    }
    if (mime == "text/html") {
        return ViewerRenderMode::html;
    }
    if (mime == "text/csv") {
        return ViewerRenderMode::spreadsheet;
    }
    if (mime == "application/zip") {
        return ViewerRenderMode::archive;
    }
    if (mime == "application/epub+zip") {
        return ViewerRenderMode::ebook;
    }
    if (mime == "message/rfc822") {
        return ViewerRenderMode::email;
    }
    if (mime.starts_with("image/")) {
        return ViewerRenderMode::image;
    }
    if (mime.starts_with("text/")) {
        return ViewerRenderMode::text;
    }
    if (mime.starts_with("audio/")) {
        return ViewerRenderMode::audio;
    }
    if (mime.starts_with("video/")) {
        return ViewerRenderMode::video;
    }
    return ViewerRenderMode::unsupported;
}

ViewerSource ViewerSourceResolver::resolve(const ViewerSourceInputs& inputs) {
    ViewerSource source;
    source.bytes = inputs.bytes;
    source.name = inputs.name;
    source.mimeType = inputs.mimeType;
    std::optional<std::string> path = inputs.path;
    std::optional<std::string> url = inputs.url;
    if (path && isWebAddress(*path)) {
        if (!url) {
            url = path;
        }
        path.reset();
    }
    if (path) {
        source.localPath = localPathOfFileUrl(*path).value_or(*path);
    }
    if (url) {
        if (auto local = localPathOfFileUrl(*url)) {
            if (!source.localPath) {
                source.localPath = std::move(local);
            }
        } else {
            source.url = normalizedCloudUrl(*url);
        }
    }
    std::string fileName;
    if (source.name && !source.name->empty()) {
        fileName = *source.name;
    } else if (source.localPath) {
        fileName = baseName(*source.localPath);
    } else if (source.url) {
        fileName = baseName(*source.url);
    }
    source.renderMode = renderModeFor(fileName, source.mimeType.value_or(""));
    return source;
}

}  // namespace quorvel::router
