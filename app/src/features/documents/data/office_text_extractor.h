#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/future.h"
#include "features/documents/data/office_text_download.h"

namespace quorvel::documents {

// The system's own reader of office files for plain text: DOCX, XLSX and PPTX packages,
// OpenDocument packages, legacy Word and Excel compound files, RTF and plain text, told apart by
// their leading bytes (a format key from the name, address or MIME type only orders the
// attempts). Static operations only; no exception ever escapes: a call yields text or nothing,
// and lastError() says why it yielded nothing. Text is UTF-8.
//
// lastError() is kept per thread: a call on a worker leaves the reason seen by the interface
// thread as it was.
class OfficeTextExtractor {
public:
    OfficeTextExtractor() = delete;

    // The file's text. Fails with "File not found at path: " + path, "File is empty (0 bytes)",
    // or the user message of a read error. Reads and parses on the calling thread.
    static std::optional<std::string> extractFromFile(const std::string& path);

    // The text of a downloaded file. The format key comes from the address, then the title hint
    // (a file or document name), then the MIME type, then the leading bytes. Fails with
    // "Download failed with HTTP " + status (outside 200-299), "Download returned empty data
    // (HTTP " + status + ")", "Download returned HTML instead of file bytes (likely auth
    // error)" or the user message of a network failure. The parsing runs where the download
    // completes (the downloader's scheduler), which is also where lastError() is set.
    static Future<std::optional<std::string>> extractFromUrl(OfficeTextDownloader& downloader, const std::string& url,
                                                             const std::optional<std::string>& mimeType,
                                                             const std::optional<std::string>& titleHint);

    // The text of the bytes; `extension` is a lower-case format key without the dot.
    static std::optional<std::string> extractFromBytes(std::string_view bytes,
                                                       const std::optional<std::string>& extension = std::nullopt);

    // A workbook's sheets as stored (not normalised, possibly empty), or absent when the bytes
    // are no package with worksheets or reading fails.
    static std::optional<std::string> xlsxText(std::string_view bytes);

    // Legacy Word text for display (fields as shown, table cells as tabs); absent on failure.
    static std::optional<std::string> legacyWordText(std::string_view bytes);

    // Why the last call on this thread yielded nothing; absent after a success.
    static std::optional<std::string> lastError();

    // The format key the leading bytes suggest: a package by its part folders ("word/",
    // "ppt/", "xl/", else "docx"), "pdf", "doc" for a compound file; absent otherwise or for
    // fewer than 4 bytes or a package that cannot be read.
    static std::optional<std::string> extensionFromMagicBytes(std::string_view bytes);

private:
    static std::optional<std::string> dispatch(std::string_view bytes, const std::optional<std::string>& key);
    static std::optional<std::string> fromDownload(const OfficeTextDownloadResponse& response, const std::string& url,
                                                   const std::optional<std::string>& mimeType,
                                                   const std::optional<std::string>& titleHint);
};

}  // namespace quorvel::documents
