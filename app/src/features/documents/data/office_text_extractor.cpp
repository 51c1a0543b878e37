#include "features/documents/data/office_text_extractor.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "features/documents/data/office_text_format.h"
#include "features/documents/data/office_text_normalize.h"
#include "features/documents/data/office_text_odf.h"
#include "features/documents/data/office_text_ooxml.h"
#include "features/documents/data/office_text_package.h"
#include "features/documents/data/ole2_text_extraction.h"
#include "features/documents/data/plain_text_extraction.h"
#include "features/documents/data/plain_text_sanitizer.h"
#include "shared/errors/user_message.h"
#include "text/ascii_case.h"

namespace quorvel::documents {

namespace {

// The shortest input any reader looks at.
constexpr std::size_t kMinBytes = 4;
// A body shorter than this is never taken for an HTML page.
constexpr std::size_t kMinHtmlProbeBytes = 6;
// How much of a body is looked at for an HTML page.
constexpr std::size_t kHtmlProbeBytes = 200;

thread_local std::optional<std::string> tLastError;

void setLastError(std::string message) { tLastError = std::move(message); }

bool isKey(const std::optional<std::string>& key, std::string_view a, std::string_view b) {
    return key && (*key == a || *key == b);
}

std::string flag(bool value) { return value ? "true" : "false"; }

bool looksLikeHtml(std::string_view body) {
    if (body.size() < kMinHtmlProbeBytes) {
        return false;
    }
    const std::string_view head = body.substr(0, kHtmlProbeBytes);
    const std::string text = trimUnicodeWhiteSpace(head);
    return text.starts_with("<!DOCTYPE") || text.starts_with("<html");
}

}  // namespace

std::optional<std::string> OfficeTextExtractor::lastError() { return tLastError; }

std::optional<std::string> OfficeTextExtractor::extractFromFile(const std::string& path) {
    tLastError.reset();
    try {
        if (!std::filesystem::exists(path)) {
            setLastError("File not found at path: " + path);
            return std::nullopt;
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            throw std::filesystem::filesystem_error("Could not open the file", path,
                                                    std::make_error_code(std::errc::permission_denied));
        }
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (file.bad()) {
            throw std::filesystem::filesystem_error("Could not read the file", path, std::make_error_code(std::errc::io_error));
        }
        if (bytes.empty()) {
            setLastError("File is empty (0 bytes)");
            return std::nullopt;
        }
        return dispatch(bytes, officeFormatFromPath(path));
    } catch (...) {
        setLastError(userMessageFor(std::current_exception()));
        return std::nullopt;
    }
}

Future<std::optional<std::string>> OfficeTextExtractor::extractFromUrl(OfficeTextDownloader& downloader,
                                                                       const std::string& url,
                                                                       const std::optional<std::string>& mimeType,
                                                                       const std::optional<std::string>& titleHint) {
    tLastError.reset();
    return downloader.get(OfficeTextDownloadRequest{url})
        .then([url, mimeType, titleHint](const OfficeTextDownloadResponse& response) {
            return fromDownload(response, url, mimeType, titleHint);
        })
        .recover([](const std::exception_ptr& error) {
            setLastError(userMessageFor(error));
            return std::optional<std::string>();
        });
}

std::optional<std::string> OfficeTextExtractor::fromDownload(const OfficeTextDownloadResponse& response,
                                                             const std::string& url,
                                                             const std::optional<std::string>& mimeType,
                                                             const std::optional<std::string>& titleHint) {
    tLastError.reset();
    const int status = response.statusCode;
    if (status < 200 || status > 299) {
        setLastError("Download failed with HTTP " + std::to_string(status));
        return std::nullopt;
    }
    if (!response.body || response.body->empty()) {
        setLastError("Download returned empty data (HTTP " + std::to_string(status) + ")");
        return std::nullopt;
    }
    const std::string& body = *response.body;
    if (looksLikeHtml(body)) {
        setLastError("Download returned HTML instead of file bytes (likely auth error)");
        return std::nullopt;
    }
    std::optional<std::string> key = officeFormatFromUrl(url);
    if (!key && titleHint) {
        key = officeFormatFromPath(*titleHint);
    }
    if (!key && mimeType) {
        key = officeFormatFromMime(*mimeType);
    }
    if (!key) {
        key = extensionFromMagicBytes(body);
    }
    return dispatch(body, key);
}

std::optional<std::string> OfficeTextExtractor::extractFromBytes(std::string_view bytes,
                                                                 const std::optional<std::string>& extension) {
    tLastError.reset();
    try {
        return dispatch(bytes, extension);
    } catch (...) {
        setLastError(userMessageFor(std::current_exception()));
        return std::nullopt;
    }
}

std::optional<std::string> OfficeTextExtractor::dispatch(std::string_view bytes, const std::optional<std::string>& key) {
    if (bytes.size() < kMinBytes) {
        setLastError("File too short (" + std::to_string(bytes.size()) + " bytes)");
        return std::nullopt;
    }
    const bool isZip = startsWithZipSignature(bytes);
    const bool isOle = startsWithOleSignature(bytes);
    const bool xlsxKey = isKey(key, "xlsx", "xls");
    const bool docxKey = isKey(key, "docx", "doc");
    const bool pptxKey = isKey(key, "pptx", "ppt");

    std::optional<std::string> result;
    const auto docx = [](std::string_view b) { return extractDocxText(b); };
    const auto xlsx = [](std::string_view b) { return extractXlsxText(b); };
    const auto pptx = [](std::string_view b) { return extractPptxText(b); };

    // Each attempt is guarded: a failure ends only that attempt. One that yields text ends the
    // dispatch, even when the text normalises to nothing.
    const auto run = [&](auto reader) {
        try {
            const std::string text = reader(bytes);
            if (text.empty()) {
                return false;
            }
            result = normalizeExtractedText(text);
            return true;
        } catch (...) {
            return false;
        }
    };

    if (xlsxKey && isZip && run(xlsx)) {
        return result;
    }
    if ((docxKey || isZip) && run(docx)) {
        return result;
    }
    if (pptxKey && run(pptx)) {
        return result;
    }
    if (isZip) {
        if (!xlsxKey && run(xlsx)) {
            return result;
        }
        if (!pptxKey && run(pptx)) {
            return result;
        }
        if (!docxKey && run(docx)) {
            return result;
        }
        if (run([](std::string_view b) { return extractOdfText(b); })) {
            return result;
        }
    }
    if (isOle && run([](std::string_view b) { return extractOleText(b).value_or(std::string()); })) {
        return result;
    }
    if (!isZip && !isOle) {
        const std::optional<std::string> plain = extractPlainText(bytes);
        if (plain && !plain->empty()) {
            return sanitizeExtractedText(*plain);
        }
    }
    setLastError("All extraction methods failed for " + std::to_string(bytes.size()) + "-byte file (isZip=" + flag(isZip) +
                 ", isOle=" + flag(isOle) + ", ext=" + key.value_or("null") + ")");
    return std::nullopt;
}

std::optional<std::string> OfficeTextExtractor::xlsxText(std::string_view bytes) {
    try {
        OfficeTextPackage package(bytes);
        for (const std::string& name : package.names()) {
            if (name.starts_with("xl/worksheets/")) {
                return extractXlsxText(bytes);
            }
        }
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> OfficeTextExtractor::legacyWordText(std::string_view bytes) {
    try {
        return documents::legacyWordText(bytes);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> OfficeTextExtractor::extensionFromMagicBytes(std::string_view bytes) {
    if (bytes.size() < kMinBytes) {
        return std::nullopt;
    }
    if (startsWithZipSignature(bytes)) {
        try {
            const OfficeTextPackage package(bytes);
            for (const std::string_view prefix : {"word/", "ppt/", "xl/"}) {
                if (package.anyLowerNameStartsWith(prefix)) {
                    return prefix == "word/" ? "docx" : prefix == "ppt/" ? "pptx" : "xlsx";
                }
            }
            return "docx";
        } catch (...) {
            return std::nullopt;
        }
    }
    if (startsWithPdfSignature(bytes)) {
        return "pdf";
    }
    if (startsWithOleSignature(bytes)) {
        return "doc";
    }
    return std::nullopt;
}

}  // namespace quorvel::documents
