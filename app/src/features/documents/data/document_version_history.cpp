#include "features/documents/data/document_version_history.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <unicode/unistr.h>

#include "cloud/write_batch.h"
#include "core/async/future_awaiter.h"

namespace quorvel::documents {

namespace {

std::vector<DocumentVersion> versionsOf(const cloud::CloudQuerySnapshot& result, WallClock::TimePoint now,
                                        bool skipMalformed) {
    std::vector<DocumentVersion> versions;
    versions.reserve(result.documents.size());
    for (const cloud::CloudDocumentSnapshot& record : result.documents) {
        try {
            versions.push_back(DocumentVersion::fromMap(std::string(record.reference.id()), record.data, now));
        } catch (const DocumentVersionFormatError&) {
            if (!skipMalformed) {
                throw;
            }
        }
    }
    return versions;
}

}  // namespace

VersionHistoryService::VersionHistoryService(Scheduler& scheduler, const WallClock& clock,
                                             cloud::DocumentDatabase& database, cloud::AuthPort& auth)
    : scheduler_(scheduler), clock_(clock), database_(database), auth_(auth) {}

cloud::CollectionReference VersionHistoryService::versionsCol(const std::string& documentId) {
    return cloud::CollectionReference("documents").doc(documentId).collection("versions");
}

cloud::CloudQuery VersionHistoryService::historyQuery(const std::string& documentId) const {
    return cloud::CloudQuery::collection(versionsCol(documentId))
        .orderBy(version_fields::kVersionNumber, cloud::Direction::descending);
}

Future<std::vector<DocumentVersion>> VersionHistoryService::getVersions(std::string documentId) {
    const WallClock::TimePoint now = clock_.now();
    return database_.getQuery(historyQuery(documentId))
        .then([now](const cloud::CloudQuerySnapshot& result) { return versionsOf(result, now, false); });
}

Stream<std::vector<DocumentVersion>> VersionHistoryService::watchVersions(std::string documentId) {
    const WallClock& clock = clock_;
    return database_.querySnapshots(historyQuery(documentId)).map([&clock](const cloud::CloudQuerySnapshot& result) {
        return versionsOf(result, clock.now(), true);
    });
}

Future<DocumentVersion> VersionHistoryService::saveVersion(std::string changeDescription, std::string documentId,
                                                           std::optional<std::int64_t> fileSize,
                                                           std::optional<std::string> fileUrl,
                                                           std::int64_t versionNumber) {
    return saveVersionTask(std::move(changeDescription), std::move(documentId), fileSize, std::move(fileUrl),
                           versionNumber)
        .start(scheduler_);
}

Task<DocumentVersion> VersionHistoryService::saveVersionTask(std::string changeDescription, std::string documentId,
                                                             std::optional<std::int64_t> fileSize,
                                                             std::optional<std::string> fileUrl,
                                                             std::int64_t versionNumber) {
    const std::optional<cloud::AuthUser> user = auth_.currentUser();
    if (!user || user->uid.empty()) {
        throw std::logic_error(std::string(kNotAuthenticated));
    }
    DocumentVersion version;
    version.documentId = documentId;
    version.versionNumber = versionNumber;
    version.savedAt = clock_.now();
    version.savedBy = user->uid;
    version.savedByName = user->displayName;
    version.changeDescription = std::move(changeDescription);
    version.fileUrl = std::move(fileUrl);
    version.fileSize = fileSize;
    cloud::CloudMap data = version.toMap();
    data[std::string(version_fields::kSavedAt)] = cloud::FieldValue::serverTimestamp();
    Future<cloud::DocumentReference> added = database_.add(versionsCol(documentId), std::move(data));
    const cloud::DocumentReference reference = co_await added;
    version.id = std::string(reference.id());
    Future<void> pruned = pruneOldVersions(std::move(documentId));
    co_await pruned;
    co_return version;
}

std::string VersionHistoryService::cleanLabel(std::string_view label) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(label.data(), static_cast<std::int32_t>(label.size())));
    text.trim();
    if (text.length() > static_cast<std::int32_t>(kMaxLabelChars)) {
        std::int32_t keep = static_cast<std::int32_t>(kMaxLabelChars);
        if (U16_IS_LEAD(text.charAt(keep - 1))) {
            --keep;  // never leave half a surrogate pair
        }
        text.truncate(keep);
    }
    std::string out;
    text.toUTF8String(out);
    return out;
}

Future<void> VersionHistoryService::nameVersion(std::string documentId, std::string versionId, std::string label) {
    const std::string cleaned = cleanLabel(label);
    const cloud::CloudValue value =
        cleaned.empty() ? cloud::FieldValue::deleteField() : cloud::CloudValue(cleaned);
    return database_.update(versionsCol(documentId).doc(versionId),
                            {{cloud::FieldPath({std::string(version_fields::kLabel)}), value}});
}

Future<void> VersionHistoryService::pruneOldVersions(std::string documentId) {
    return pruneTask(std::move(documentId)).start(scheduler_);
}

Task<void> VersionHistoryService::pruneTask(std::string documentId) {
    Future<cloud::CloudQuerySnapshot> read = database_.getQuery(historyQuery(documentId));
    const cloud::CloudQuerySnapshot history = co_await read;
    if (history.documents.size() <= kKeptVersions) {
        co_return;
    }
    // One batch holds at most 500 writes; a long history goes in several.
    std::size_t next = kKeptVersions;
    while (next < history.documents.size()) {
        cloud::WriteBatch batch;
        const std::size_t end = std::min(history.documents.size(), next + cloud::WriteBatch::kMaxWrites);
        for (; next < end; ++next) {
            batch.remove(history.documents[next].reference);
        }
        Future<void> committed = database_.commit(std::move(batch));
        co_await committed;
    }
}

}  // namespace quorvel::documents
