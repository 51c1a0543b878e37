#include "features/documents/data/file_sorting.h"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include "regex/utf16.h"

namespace quorvel::documents {

std::u16string fileSortNameKey(std::string_view name) {
    const std::u16string source = regex::toUtf16(name);
    if (source.empty()) {
        return source;
    }
    // Full lower-case mapping may lengthen the text (İ gives two units); retry once with the
    // length ICU asks for.
    std::u16string lowered(source.size(), u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = u_strToLower(lowered.data(), static_cast<int32_t>(lowered.size()), source.data(),
                                            static_cast<int32_t>(source.size()), "", &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            lowered.assign(static_cast<std::size_t>(length), u'\0');
            continue;
        }
        if (U_FAILURE(status)) {
            return source;
        }
        lowered.resize(static_cast<std::size_t>(length));
        return lowered;
    }
    return source;
}

DocumentDateTime folderSortDate(const Folder& folder) { return folder.updatedAt.value_or(folder.createdAt); }

DocumentDateTime documentSortDate(const Document& document) {
    return document.updatedAt.value_or(document.createdAt);
}

std::vector<Folder> sortFolders(const std::vector<Folder>& folders, FileSortOrder order) {
    const FileSortKeys<Folder> keys{
        [](const Folder& folder) { return std::optional<DocumentDateTime>(folderSortDate(folder)); },
        [](const Folder& folder) { return folder.name; },
        [](const Folder&) { return std::optional<std::int64_t>(); },
    };
    return sortFileEntries(folders, order, keys);
}

std::vector<Document> sortDocuments(const std::vector<Document>& documents, FileSortOrder order) {
    const FileSortKeys<Document> keys{
        [](const Document& document) { return std::optional<DocumentDateTime>(documentSortDate(document)); },
        [](const Document& document) { return document.title; },
        [](const Document& document) { return document.fileSize; },
    };
    return sortFileEntries(documents, order, keys);
}

std::vector<Document> filterDocumentsByRecency(const std::vector<Document>& documents, FileRecencyWindow window,
                                               const WallClock& clock) {
    if (window == FileRecencyWindow::anyTime) {
        return documents;
    }
    const DocumentDateTime now = clock.now();
    return filterFileEntriesByRecency<Document>(
        documents, window,
        [](const Document& document) { return std::optional<DocumentDateTime>(documentSortDate(document)); }, now);
}

}  // namespace quorvel::documents
