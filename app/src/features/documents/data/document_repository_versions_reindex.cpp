// DocumentRepository: keeping search, memory graph and embeddings in step with a document, and
// rebuilding the sealed text of documents that collaborators changed.

#include "features/documents/data/document_repository.h"

#include <algorithm>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "cloud/backend_failure.h"
#include "core/async/future_awaiter.h"
#include "core/design_format/design_names.h"
#include "features/documents/data/document_memory_graph.h"
#include "features/documents/data/document_memory_graph_extraction.h"
#include "features/documents/data/document_repository_support.h"
#include "features/documents/data/document_repository_versions_support.h"
#include "features/documents/data/document_storage_layout.h"
#include "features/documents/data/text_reextraction.h"

namespace quorvel::documents {

using versions_support::describe;
using versions_support::flagOf;
using versions_support::integerOf;
using versions_support::textOf;
using repository_support::fieldPath;

namespace {

std::string reindexKey(const std::string& documentId, std::int64_t version) {
    return documentId + "@" + std::to_string(version);
}

std::string formatKeyOf(const std::string& objectPath) {
    std::string extension = fileExtensionOf(objectPath);
    if (!extension.empty() && extension.front() == '.') {
        extension.erase(0, 1);
    }
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return extension;
}

}  // namespace

// ---- Derived data ---------------------------------------------------------------------------------

Future<void> DocumentRepository::syncSearchMemoryAndEmbeddings(Document document) {
    return syncDerivedDataTask(std::move(document)).start(services_.scheduler);
}

Task<void> DocumentRepository::syncDerivedDataTask(Document document) {
    const VersionServices services = versionState().services;
    if (services.indexForSearch) {
        try {
            Future<void> indexed = services.indexForSearch(document);
            co_await indexed;
        } catch (...) {
            services_.logger.warning("Search index sync failed: " + describe(std::current_exception()));
        }
    }
    if (design_format::isDesignMimeType(document.mimeType)) {
        co_return;
    }
    if (services.memoryGraph != nullptr) {
        try {
            const DocumentMemoryGraph graph = services.memoryGraph->extract(document);
            if (graph.hasContent()) {
                const nlohmann::json plain = nlohmann::json::parse(graph.toJson().dump());
                const nlohmann::json sealed = services_.sealer.sealJson(plain);
                cloud::CloudMap fields{
                    {"memoryGraph", sealed.is_string() ? cloud::CloudValue(sealed.get<std::string>())
                                                       : cloud::CloudValue(sealed.dump())},
                    {"memoryGraphUpdatedAt", cloud::FieldValue::serverTimestamp()},
                };
                Future<void> written =
                    services_.database.set(documentsRef().doc(document.id), std::move(fields), cloud::SetOptions::mergeAll())
                        .timeoutOrFail(kRecordWriteTimeout);
                co_await written;
            }
        } catch (...) {
            services_.logger.warning("Memory graph sync failed: " + describe(std::current_exception()));
        }
    }
    if (services.aiAllowed && services.indexEmbeddings && services.aiAllowed()) {
        try {
            Future<void> indexed = services.indexEmbeddings(document);
            co_await indexed;
        } catch (...) {
            services_.logger.warning("Embedding index sync failed: " + describe(std::current_exception()));
        }
    }
}

// ---- Triggers and passes ------------------------------------------------------------------------------

void DocumentRepository::reindexFlaggedText(const std::string& userId,
                                            const std::vector<cloud::CloudDocumentSnapshot>& records) {
    std::vector<std::string> flagged;
    for (const cloud::CloudDocumentSnapshot& record : records) {
        if (flagOf(record.data, "textNeedsReindex") && textOf(record.data, "userId") == userId &&
            !flagOf(record.data, "isDeleted")) {
            flagged.emplace_back(record.reference.id());
        }
    }
    scheduleTextReindex(std::move(flagged));
}

bool DocumentRepository::textReindexRunning() const noexcept {
    return versionState_ && versionState_->reindexRunning;
}

void DocumentRepository::scheduleTextReindex(std::vector<std::string> documentIds) {
    VersionState& state = versionState();
    if (documentIds.empty() || state.reindexRunning) {
        return;  // a later trigger brings them again
    }
    if (documentIds.size() > kReindexPerPass) {
        documentIds.resize(kReindexPerPass);
    }
    state.reindexRunning = true;
    // The pass clears the flag itself, also when it fails.
    (void)textReindexPass(std::move(documentIds)).start(services_.scheduler);
}

Task<void> DocumentRepository::textReindexPass(std::vector<std::string> documentIds) {
    for (const std::string& documentId : documentIds) {
        try {
            co_await reindexTask(documentId);
        } catch (...) {
            services_.logger.warning("Text of " + documentId + " not re-indexed: " + describe(std::current_exception()));
        }
    }
    versionState().reindexRunning = false;
}

Future<bool> DocumentRepository::reindexSharedEditText(std::string documentId) {
    return reindexTask(std::move(documentId)).start(services_.scheduler);
}

Task<bool> DocumentRepository::reindexTask(std::string documentId) {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return false;
    }
    const cloud::DocumentReference reference = documentsRef().doc(documentId);
    Future<cloud::CloudDocumentSnapshot> read =
        services_.database.get(reference, cloud::GetSource::server).timeoutOrFail(kServerReadTimeout);
    const cloud::CloudDocumentSnapshot record = co_await read;
    if (!record.exists || record.data.empty() || textOf(record.data, "userId") != *userId ||
        !flagOf(record.data, "textNeedsReindex") || flagOf(record.data, "isDeleted")) {
        co_return false;
    }
    const std::int64_t version = integerOf(record.data, "version").value_or(0);
    const std::string key = reindexKey(documentId, version);
    VersionState& state = versionState();
    if (!state.reindexAttempts.insert(key).second) {
        co_return false;
    }
    // Erases through the shared state, so a late step never touches a state already gone.
    const std::weak_ptr<VersionState> weakState = versionState_;
    const auto forget = [weakState, key] {
        if (const auto alive = weakState.lock()) {
            alive->reindexAttempts.erase(key);
        }
    };

    std::optional<std::string> objectPath;
    for (const char* field : {"storagePath", "pdfPath"}) {
        if (const auto value = textOf(record.data, field); value && !objectPath) {
            objectPath = storageObjectPathInDocument(*value, documentId, *userId);
        }
    }
    if (!objectPath) {
        co_return false;
    }
    const std::int64_t size = integerOf(record.data, "fileSize").value_or(0);
    if (size > kMaxReindexFileBytes) {
        co_return false;
    }
    if (creation_.ensureKeysReady) {
        try {
            Future<bool> ready = creation_.ensureKeysReady(*userId);
            co_await ready;
        } catch (...) {
            // The key check below decides.
        }
    }
    if (!services_.sealer.hasKey()) {
        forget();
        co_return false;
    }

    std::vector<std::uint8_t> bytes;
    std::exception_ptr downloadError;
    try {
        if (services_.storage == nullptr) {
            throw cloud::StorageFailure("unavailable", "File storage is not available here");
        }
        const std::int64_t cap = size > 0 ? size + kVersionDownloadSlack : kMaxReindexFileBytes;
        Future<std::vector<std::uint8_t>> download =
            services_.storage->getBytes(*objectPath, cap).timeoutOrFail(kUploadTimeout);
        bytes = co_await download;
    } catch (...) {
        downloadError = std::current_exception();
    }
    if (downloadError) {
        forget();
        services_.logger.warning("Newest version of " + documentId + " not read for re-index: " +
                                 describe(downloadError));
        co_return false;
    }
    if (bytes.empty()) {
        co_return false;
    }

    const VersionServices& services = state.services;
    Scheduler& worker = services.extractionWorker != nullptr ? *services.extractionWorker : services_.scheduler;
    Future<std::optional<std::string>> extracted = reextractDocumentText(
        worker, std::move(bytes), formatKeyOf(*objectPath), TextReextractionReaders{services.pdfText});
    const std::optional<std::string> text = co_await extracted;

    const cloud::CloudValue sealedText = text ? cloud::CloudValue(services_.sealer.seal(*text)) : cloud::CloudValue(nullptr);
    auto wrote = std::make_shared<bool>(false);
    const std::string owner = *userId;
    cloud::TransactionBody body = [reference, owner, version, sealedText,
                                   wrote](std::shared_ptr<cloud::Transaction> transaction) {
        *wrote = false;
        return transaction->get(reference).then([=](const cloud::CloudDocumentSnapshot& current) {
            if (!current.exists || textOf(current.data, "userId") != owner ||
                integerOf(current.data, "version").value_or(0) != version ||
                !flagOf(current.data, "textNeedsReindex")) {
                return;
            }
            transaction->update(reference, {{fieldPath("rawText"), sealedText},
                                            {fieldPath("textSealed"), true},
                                            {fieldPath("aiSummary"), nullptr},
                                            {fieldPath("aiExplanation"), nullptr},
                                            {fieldPath("textNeedsReindex"), false}});
            *wrote = true;
        });
    };
    std::exception_ptr commitError;
    try {
        Future<void> committed = services_.database.runTransaction(std::move(body)).timeoutOrFail(kRecordWriteTimeout);
        co_await committed;
    } catch (...) {
        commitError = std::current_exception();
    }
    if (commitError) {
        forget();
        std::rethrow_exception(commitError);
    }

    if (*wrote && text) {
        std::optional<Document> document;
        try {
            document = documentFromRecord(record);
            document->rawText = text;
        } catch (...) {
            services_.logger.warning("Search index sync failed: " + describe(std::current_exception()));
        }
        if (document) {
            Future<void> synced = syncSearchMemoryAndEmbeddings(std::move(*document));
            co_await synced;
        }
    }
    co_return *wrote;
}

}  // namespace quorvel::documents
