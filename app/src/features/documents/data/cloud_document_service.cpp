#include "features/documents/data/cloud_document_service.h"

#include <exception>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/design_format/design_asset_refs.h"
#include "core/design_format/design_names.h"
#include "features/documents/domain/document_title_rules.h"

namespace quorvel::documents {
namespace {

// One decoded character of UTF-8 text with the bytes it took. Invalid bytes are kept one by one
// (as U+FFFD) so that nothing of the title is lost.
struct Utf8Char {
    char32_t code;
    std::size_t length;
};

Utf8Char decodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    char32_t code = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07U;
    } else if (lead >= 0xE0) {
        length = lead <= 0xEF ? 3 : 1;
        code = lead & 0x0FU;
    } else if (lead >= 0xC2) {
        length = 2;
        code = lead & 0x1FU;
    } else if (lead >= 0x80) {
        return {0xFFFD, 1};
    }
    if (length == 1 || at + length > text.size()) {
        return {length == 1 ? code : char32_t{0xFFFD}, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0U) != 0x80U) {
            return {0xFFFD, 1};
        }
        code = (code << 6U) | (next & 0x3FU);
    }
    return {code, length};
}

// Unicode White_Space plus the byte order mark.
bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

bool isRefusedInFileNames(char32_t c) {
    switch (c) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return true;
        default:
            return c <= 0x1F;
    }
}

struct Piece {
    std::string_view bytes;
    char32_t code;
};

std::vector<Piece> splitCharacters(std::string_view text) {
    std::vector<Piece> pieces;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char next = decodeAt(text, at);
        pieces.push_back({text.substr(at, next.length), next.code});
        at += next.length;
    }
    return pieces;
}

// Trims white space at both ends.
std::string trimmed(std::string_view text) {
    const std::vector<Piece> pieces = splitCharacters(text);
    std::size_t first = 0;
    std::size_t last = pieces.size();
    while (first < last && isWhiteSpace(pieces[first].code)) {
        ++first;
    }
    while (last > first && isWhiteSpace(pieces[last - 1].code)) {
        --last;
    }
    std::string out;
    for (std::size_t i = first; i < last; ++i) {
        out.append(pieces[i].bytes);
    }
    return out;
}

std::string titleOrUntitled(std::string_view title) {
    std::string result = trimmed(title);
    return result.empty() ? std::string(CloudDocumentService::kUntitled) : result;
}

std::string currentErrorText() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

void writePreview(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

CloudDocumentService::CloudDocumentService(DocumentRepository& repository, DocumentUploadQueue enqueueUpload,
                                           std::filesystem::path documentsFolder, Scheduler& scheduler,
                                           AppLogger& logger, StarterBytesSource starterBytes)
    : repository_(repository),
      enqueueUpload_(std::move(enqueueUpload)),
      documentsFolder_(std::move(documentsFolder)),
      scheduler_(scheduler),
      logger_(logger),
      starterBytes_(std::move(starterBytes)) {}

std::filesystem::path CloudDocumentService::createdFolder() const { return documentsFolder_ / kCreatedFolderName; }

std::string CloudDocumentService::safeFileName(std::string_view title) {
    // Refused characters to "-", white space runs to one blank.
    std::string replaced;
    bool inWhiteSpace = false;
    for (const Piece& piece : splitCharacters(title)) {
        if (isRefusedInFileNames(piece.code)) {
            replaced.push_back('-');
            inWhiteSpace = false;
        } else if (isWhiteSpace(piece.code)) {
            if (!inWhiteSpace) {
                replaced.push_back(' ');
            }
            inWhiteSpace = true;
        } else {
            replaced.append(piece.bytes);
            inWhiteSpace = false;
        }
    }
    std::string name = trimmed(replaced);
    if (name.empty()) {
        return std::string(kUntitled);
    }
    // Counted in UTF-16 code units; a character that would be split in two is left out whole.
    std::size_t units = 0;
    std::string cut;
    for (const Piece& piece : splitCharacters(name)) {
        const std::size_t width = piece.code > 0xFFFF ? 2 : 1;
        if (units + width > kMaxFileNameLength) {
            return trimmed(cut);
        }
        units += width;
        cut.append(piece.bytes);
    }
    return name;
}

std::filesystem::path CloudDocumentService::writeLocal(const std::string& fileName,
                                                       const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path folder = createdFolder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path wanted(fileName);
    const std::string stem = wanted.stem().string();
    const std::string extension = wanted.extension().string();
    std::filesystem::path candidate = folder / wanted;
    for (int number = 2; std::filesystem::exists(candidate); ++number) {
        candidate = folder / (stem + " (" + std::to_string(number) + ")" + extension);
    }
    std::ofstream out(candidate, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot open " + candidate.string() + " for writing");
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
        throw std::runtime_error("cannot write " + candidate.string());
    }
    return candidate;
}

Future<RepositoryResult<Document>> CloudDocumentService::createFromBytes(std::vector<std::uint8_t> bytes,
                                                                         std::string extension, std::string title,
                                                                         CreateFromBytesOptions options) {
    return createFromBytesTask(std::move(bytes), std::move(extension), std::move(title), std::move(options))
        .start(scheduler_);
}

Task<RepositoryResult<Document>> CloudDocumentService::createFromBytesTask(std::vector<std::uint8_t> bytes,
                                                                           std::string extension, std::string title,
                                                                           CreateFromBytesOptions options) {
    const std::string documentTitle = titleOrUntitled(title);
    const std::string fileName = safeFileName(documentTitle) + "." + extension;
    DocumentMap metadata{{"createdIn", "workspace"}, {"createdAs", extension}};
    for (auto& [key, value] : options.metadata) {
        metadata[key] = std::move(value);
    }
    std::optional<std::filesystem::path> path;
    try {
        path = writeLocal(fileName, bytes);
    } catch (...) {
        logger_.warning(kLocalWriteFailedLog, currentErrorText());
    }
    if (!path) {
        co_return Err(std::string(kPrepareFailed));
    }
    Future<RepositoryResult<Document>> created =
        createLocal(*path, std::move(metadata), documentTitle, std::move(options.folderId), std::move(options.rawText),
                    std::move(options.documentId))
            .start(scheduler_);
    RepositoryResult<Document> result = co_await created;
    co_return result;
}

Task<RepositoryResult<Document>> CloudDocumentService::createLocal(std::filesystem::path path, DocumentMap metadata,
                                                                   std::string title,
                                                                   std::optional<std::string> folderId,
                                                                   std::optional<std::string> rawText,
                                                                   std::optional<std::string> documentId) {
    DocumentRepository::CreateDocumentOptions options;
    options.pdfPath = path.string();
    options.metadata = std::move(metadata);
    options.folderId = std::move(folderId);
    options.rawText = std::move(rawText);
    options.documentId = std::move(documentId);
    Future<RepositoryResult<Document>> created =
        repository_.createDocument(std::move(title), DocumentType::other, std::move(options));
    RepositoryResult<Document> result = co_await created;
    if (result.ok() && result.value().status == DocumentStatus::localOnly && enqueueUpload_) {
        try {
            enqueueUpload_(result.value().id);
        } catch (...) {
            // The offline queue also finds local-only documents by itself.
            logger_.warning(kUploadNotQueuedLog, currentErrorText());
        }
    }
    co_return result;
}

Future<RepositoryResult<Document>> CloudDocumentService::createBlank(const NewDocumentKind& kind, std::string title,
                                                                     std::optional<std::string> folderId) {
    return createBlankTask(kind, std::move(title), std::move(folderId)).start(scheduler_);
}

Task<RepositoryResult<Document>> CloudDocumentService::createBlankTask(NewDocumentKind kind, std::string title,
                                                                       std::optional<std::string> folderId) {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::optional<std::string> problem;
    try {
        if (!starterBytes_) {
            throw std::logic_error("no starter files in this build");
        }
        Future<std::vector<std::uint8_t>> starter = starterBytes_(kind);
        std::vector<std::uint8_t> made = co_await starter;
        bytes = std::move(made);
    } catch (...) {
        problem = currentErrorText();
    }
    if (!bytes) {
        logger_.warning(kStarterBytesFailedLog, problem);
        co_return Err(std::string(kPrepareFailed));
    }
    CreateFromBytesOptions options;
    options.folderId = std::move(folderId);
    Future<RepositoryResult<Document>> created =
        createFromBytesTask(std::move(*bytes), kind.spec().primaryExtension(), std::move(title), std::move(options))
            .start(scheduler_);
    RepositoryResult<Document> result = co_await created;
    co_return result;
}

Future<RepositoryResult<Document>> CloudDocumentService::saveCopy(std::vector<std::uint8_t> bytes,
                                                                  std::string sourceFileName, std::string title) {
    return saveCopyTask(std::move(bytes), std::move(sourceFileName), std::move(title)).start(scheduler_);
}

Task<RepositoryResult<Document>> CloudDocumentService::saveCopyTask(std::vector<std::uint8_t> bytes,
                                                                    std::string sourceFileName, std::string title) {
    const std::string extension = std::filesystem::path(sourceFileName).extension().string();
    const std::string copyTitle = titleOrUntitled(title);
    const std::string fileName = safeFileName(copyTitle) + extension;
    std::optional<std::filesystem::path> path;
    try {
        path = writeLocal(fileName, bytes);
    } catch (...) {
        logger_.warning(kCopyWriteFailedLog, currentErrorText());
    }
    if (!path) {
        co_return Err(std::string(kCopyFailed));
    }
    DocumentMap metadata{{"createdIn", "workspace"}, {"createdAs", "copy"}};
    Future<RepositoryResult<Document>> created =
        createLocal(*path, std::move(metadata), copyTitle, std::nullopt, std::nullopt, std::nullopt).start(scheduler_);
    RepositoryResult<Document> result = co_await created;
    co_return result;
}

Future<RepositoryResult<CloudSaveResult>> CloudDocumentService::saveNewVersion(std::vector<std::uint8_t> bytes,
                                                                               std::string documentId,
                                                                               std::int64_t expectedVersion,
                                                                               std::string fileName,
                                                                               SaveNewVersionOptions options) {
    DocumentRepository::VersionSaveOptions versionOptions;
    versionOptions.plainText = std::move(options.plainText);
    return repository_
        .saveDocumentVersion(std::move(bytes), std::move(options.changeDescription), std::move(documentId),
                             expectedVersion, std::move(fileName), std::move(versionOptions))
        .then([](const RepositoryResult<Document>& saved) -> RepositoryResult<CloudSaveResult> {
            if (!saved.ok()) {
                return Err(saved.failure());
            }
            return Ok(CloudSaveResult{saved.value()});
        });
}

RepositoryResult<std::vector<std::uint8_t>> CloudDocumentService::checkDesign(
    const DocumentRepository::DesignPictures& pictures, const design_format::DesignFile& design) {
    std::vector<std::uint8_t> encoded = design.encode();
    if (std::optional<std::string> problem = design_format::designFileProblem(encoded)) {
        return Err(std::move(*problem));
    }
    std::set<std::string> listed;
    for (const design_format::DesignFileAsset& asset : design.assets()) {
        listed.insert(asset.sha256);
    }
    for (const std::string& hash : design_format::designAssetRefs(design.design())) {
        if (!listed.contains(hash)) {
            return Err(std::string(kUnlistedPicture));
        }
    }
    std::map<std::string_view, const DocumentRepository::DesignPicture*> given;
    for (const auto& [hash, picture] : pictures) {
        given.emplace(hash, &picture);
    }
    for (const design_format::DesignFileAsset& asset : design.assets()) {
        const auto found = given.find(asset.sha256);
        if (found == given.end() || found->second->contentType != asset.contentType ||
            static_cast<std::int64_t>(found->second->bytes.size()) != asset.size) {
            return Err(std::string(kMissingPicture));
        }
    }
    return Ok(std::move(encoded));
}

Future<RepositoryResult<DesignSaveResult>> CloudDocumentService::createDesign(
    DocumentRepository::DesignPictures pictures, design_format::DesignFile design, std::string plainText,
    std::optional<std::vector<std::uint8_t>> previewPdf, std::optional<std::string> studioDesignId,
    std::string title) {
    return createDesignTask(std::move(pictures), std::move(design), std::move(plainText), std::move(previewPdf),
                            std::move(studioDesignId), std::move(title))
        .start(scheduler_);
}

Task<RepositoryResult<DesignSaveResult>> CloudDocumentService::createDesignTask(
    DocumentRepository::DesignPictures pictures, design_format::DesignFile design, std::string plainText,
    std::optional<std::vector<std::uint8_t>> previewPdf, std::optional<std::string> studioDesignId,
    std::string title) {
    RepositoryResult<std::vector<std::uint8_t>> checked = checkDesign(pictures, design);
    if (!checked.ok()) {
        co_return Err(std::move(checked).failure());
    }
    const std::string documentId = repository_.reserveDocumentId();
    DocumentRepository::DesignAssetOptions assetOptions;
    assetOptions.forNewDocument = true;
    Future<RepositoryResult<void>> uploading =
        repository_.uploadDocumentAssets(std::move(pictures), documentId, assetOptions);
    RepositoryResult<void> uploaded = co_await uploading;
    if (!uploaded.ok()) {
        Future<void> discarding = repository_.discardUnusedDocumentFiles(documentId);
        co_await discarding;
        co_return Err(std::move(uploaded).failure());
    }

    CreateFromBytesOptions options;
    options.documentId = documentId;
    options.rawText = std::move(plainText);
    options.metadata["createdIn"] = "studio";
    options.metadata["designFormatVersion"] = design.formatVersion();
    if (studioDesignId) {
        options.metadata["studioDesignId"] = *studioDesignId;
    }
    Future<RepositoryResult<Document>> creating =
        createFromBytesTask(std::move(checked).value(), std::string(kDesignExtension), std::move(title),
                            std::move(options))
            .start(scheduler_);
    RepositoryResult<Document> created = co_await creating;
    if (!created.ok()) {
        Future<void> discarding = repository_.discardUnusedDocumentFiles(documentId);
        co_await discarding;
        co_return Err(std::move(created).failure());
    }
    const Document& document = created.value();
    const bool hasPreview = previewPdf && !previewPdf->empty();

    if (document.status == DocumentStatus::localOnly && document.pdfPath) {
        if (hasPreview) {
            // The offline cache keeps its own copy of the design file, and the upload reads that
            // copy: the preview goes beside both.
            std::vector<std::string> designFiles{*document.pdfPath};
            try {
                Future<std::optional<Document>> reading =
                    repository_.offlineDocumentCache().getCachedDocument(document.id);
                std::optional<Document> cached = co_await reading;
                if (cached && cached->pdfPath && *cached->pdfPath != *document.pdfPath) {
                    designFiles.push_back(*cached->pdfPath);
                }
            } catch (...) {
                // Without the cached copy the preview still sits beside the created file.
            }
            for (const std::string& designFile : designFiles) {
                try {
                    writePreview(design_format::designLocalPreviewPath(designFile), *previewPdf);
                } catch (...) {
                    logger_.warning(kDesignPreviewNotKeptLog, currentErrorText());
                }
            }
        }
        Future<bool> syncing = repository_.uploadLocalDocument(document.id);
        const bool synced = co_await syncing;
        if (synced) {
            Future<RepositoryResult<Document>> reading = repository_.getDocument(document.id);
            RepositoryResult<Document> readBack = co_await reading;
            if (readBack.ok()) {
                co_return Ok(DesignSaveResult{std::move(readBack).value()});
            }
        }
        co_return Ok(DesignSaveResult{document});
    }

    if (hasPreview) {
        try {
            Future<RepositoryResult<void>> attaching = repository_.attachDesignPreview(document.id, *previewPdf);
            static_cast<void>(co_await attaching);
        } catch (...) {
            // The preview is optional: the design itself is stored.
        }
    }
    co_return Ok(DesignSaveResult{document});
}

Future<RepositoryResult<DesignSaveResult>> CloudDocumentService::saveDesignVersion(
    DocumentRepository::DesignPictures pictures, std::string documentId, std::int64_t expectedVersion,
    design_format::DesignFile design, std::string plainText, std::optional<std::vector<std::uint8_t>> previewPdf,
    std::string title) {
    return saveDesignVersionTask(std::move(pictures), std::move(documentId), expectedVersion, std::move(design),
                                 std::move(plainText), std::move(previewPdf), std::move(title))
        .start(scheduler_);
}

Task<RepositoryResult<DesignSaveResult>> CloudDocumentService::saveDesignVersionTask(
    DocumentRepository::DesignPictures pictures, std::string documentId, std::int64_t expectedVersion,
    design_format::DesignFile design, std::string plainText, std::optional<std::vector<std::uint8_t>> previewPdf,
    std::string title) {
    RepositoryResult<std::vector<std::uint8_t>> checked = checkDesign(pictures, design);
    if (!checked.ok()) {
        co_return Err(std::move(checked).failure());
    }
    Future<RepositoryResult<void>> uploading = repository_.uploadDocumentAssets(std::move(pictures), documentId);
    RepositoryResult<void> uploaded = co_await uploading;
    if (!uploaded.ok()) {
        co_return Err(std::move(uploaded).failure());
    }
    std::string fileName = safeFileName(titleOrUntitled(title)) + "." + std::string(kDesignExtension);
    DocumentRepository::VersionSaveOptions options;
    options.plainText = std::move(plainText);
    options.previewPdf = std::move(previewPdf);
    Future<RepositoryResult<Document>> saving = repository_.saveDocumentVersion(
        std::move(checked).value(), std::string(DocumentRepository::kEditedChange), std::move(documentId),
        expectedVersion, std::move(fileName), std::move(options));
    RepositoryResult<Document> saved = co_await saving;
    if (!saved.ok()) {
        co_return Err(std::move(saved).failure());
    }
    co_return Ok(DesignSaveResult{std::move(saved).value()});
}

std::optional<std::string> libraryFileExtension(const Document& document) {
    if (auto extension = DocumentTitleRules::extensionOf(document.storagePath)) {
        return extension;
    }
    return DocumentTitleRules::extensionOf(document.pdfPath);
}

}  // namespace quorvel::documents
