#include "cloud_local/backend/permanent_delete_function.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud/cloud_query.h"
#include "cloud/write_batch.h"
#include "cloud_local/backend/unauthenticated_call.h"
#include "cloud_local/rules/rule_context.h"

namespace quorvel::cloud_local {

namespace {

constexpr std::string_view kDocuments = "documents";
constexpr std::string_view kTombstones = "deleted_documents";
// The sub-collections a library document keeps below its record.
constexpr std::string_view kSubCollections[] = {"versions"};

constexpr std::string_view kDeleted = "deleted";
constexpr std::string_view kNotFound = "not_found";
constexpr std::string_view kRefused = "refused";
constexpr std::string_view kFailed = "failed";

constexpr std::string_view kNotOwner = "not_owner";
constexpr std::string_view kOrganizationHold = "organization_hold";
constexpr std::string_view kPersonalHold = "personal_hold";
constexpr std::string_view kRetention = "retention";
constexpr std::string_view kNotInTrash = "not_in_trash";
constexpr std::string_view kInvalidId = "invalid_id";

struct Answer {
    std::string_view status;
    std::optional<std::string_view> reason{};
};

// Why the caller may not delete the record now; none when it may.
std::optional<std::string_view> refusalOf(const cloud::CloudMap& record, const std::string& caller,
                                          WallClock::TimePoint now) {
    if (!textEquals(&record, "userId", caller)) {
        return kNotOwner;
    }
    if (isTrue(fieldOf(&record, "hold", "active"))) {
        return kOrganizationHold;
    }
    if (isTrue(fieldOf(&record, "metadata", "legalHold")) || isTrue(fieldOf(&record, "metadata", "immutableArchive"))) {
        return kPersonalHold;
    }
    const auto retainUntil = timeOf(fieldOf(&record, "retention", "retainUntil"));
    if (retainUntil && *retainUntil > cloud::CloudTimestamp::fromTimePoint(now)) {
        return kRetention;
    }
    if (!isTrue(fieldOf(&record, "isDeleted"))) {
        return kNotInTrash;
    }
    return std::nullopt;
}

// Removes every object below `folder` (a path without a trailing "/"), one listing page at a time.
void removeObjectsBelow(BlobStore& blobs, const std::string& folder) {
    std::vector<std::string> pending{folder};
    while (!pending.empty()) {
        const std::string current = std::move(pending.back());
        pending.pop_back();
        std::optional<std::string> pageToken;
        std::vector<std::string> items;
        do {
            cloud::ListResult page = blobs.list(current, BlobStore::kMaxListResults, pageToken);
            items.insert(items.end(), page.items.begin(), page.items.end());
            for (std::string& prefix : page.prefixes) {
                pending.push_back(std::move(prefix));
            }
            pageToken = page.nextPageToken;
        } while (pageToken);
        // Removed after listing so that removal never shifts the pages still to read.
        for (const std::string& item : items) {
            blobs.remove(item);
        }
    }
}

// The record, its files and sub-records go; the tombstone stays. Sub-records are removed in
// batches of the most writes a commit takes; the record and its tombstone go together last, so
// a failure part-way leaves the document in the trash to be deleted again.
void deleteDocument(ServerDatabase& documents, BlobStore& blobs, const std::string& documentId,
                    const std::string& owner, WallClock::TimePoint now) {
    removeObjectsBelow(blobs, "users/" + owner + "/documents/" + documentId);
    const cloud::DocumentReference record(std::string(kDocuments) + "/" + documentId);
    for (std::string_view sub : kSubCollections) {
        const std::vector<StoredDocument> children =
            documents.runQuery(Caller::server(), cloud::CloudQuery::collection(record.collection(sub)));
        std::vector<cloud::WriteOperation> batch;
        for (const StoredDocument& child : children) {
            batch.push_back(cloud::WriteOperation{cloud::WriteKind::remove, cloud::DocumentReference(child.path), {},
                                                  {}, {}});
            if (batch.size() == cloud::WriteBatch::kMaxWrites) {
                documents.commit(Caller::server(), batch);
                batch.clear();
            }
        }
        if (!batch.empty()) {
            documents.commit(Caller::server(), batch);
        }
    }
    const cloud::CloudMap tombstone{{"userId", owner},
                                    {"deletedAt", cloud::CloudTimestamp::fromTimePoint(now)}};
    documents.commit(Caller::server(),
                     {cloud::WriteOperation{cloud::WriteKind::remove, record, {}, {}, {}},
                      cloud::WriteOperation{cloud::WriteKind::set,
                                            cloud::DocumentReference(std::string(kTombstones) + "/" + documentId),
                                            tombstone, {}, {}}});
}

Answer answerFor(ServerDatabase& documents, BlobStore& blobs, const std::string& documentId,
                 const std::string& caller, WallClock::TimePoint now) {
    if (!isUsableDocumentId(documentId)) {
        return {kFailed, kInvalidId};
    }
    try {
        const auto stored = documents.get(Caller::server(), std::string(kDocuments) + "/" + documentId);
        if (!stored) {
            return {kNotFound};
        }
        const cloud::CloudMap& record = stored->data;
        if (const auto refusal = refusalOf(record, caller, now)) {
            return {kRefused, *refusal};
        }
        deleteDocument(documents, blobs, documentId, caller, now);
        return {kDeleted};
    } catch (...) {
        // One document's failure never stops the others.
        return {kFailed};
    }
}

cloud::CallableFailure invalidRequest(std::string message) {
    return cloud::CallableFailure(std::string(cloud::codes::kInvalidArgument), std::move(message));
}

}  // namespace

void PermanentDeleteFunction::registerIn(CallableRegistry& registry, ServerDatabase& documents, BlobStore& blobs,
                                         Scheduler& scheduler) {
    registry.add(kName, [&documents, &blobs, &scheduler](const CallableRequest& request) -> Future<nlohmann::json> {
        if (!request.auth) {
            return makeFailedFuture<nlohmann::json>(scheduler, unauthenticatedCall());
        }
        const nlohmann::json* ids = nullptr;
        if (request.data.is_object()) {
            const auto found = request.data.find("documentIds");
            ids = found == request.data.end() ? nullptr : &*found;
        }
        if (ids == nullptr || !ids->is_array()) {
            return makeFailedFuture<nlohmann::json>(scheduler, invalidRequest("documentIds must be a list."));
        }
        if (ids->size() > kMaxIds) {
            return makeFailedFuture<nlohmann::json>(
                scheduler, invalidRequest("At most " + std::to_string(kMaxIds) + " documents per call."));
        }
        for (const nlohmann::json& id : *ids) {
            if (!id.is_string()) {
                return makeFailedFuture<nlohmann::json>(scheduler, invalidRequest("documentIds must hold texts."));
            }
        }
        nlohmann::json results = nlohmann::json::array();
        std::set<std::string> seen;
        for (const nlohmann::json& id : *ids) {
            const std::string documentId = id.get<std::string>();
            if (!seen.insert(documentId).second) {
                continue;
            }
            const Answer answer = answerFor(documents, blobs, documentId, request.auth->uid, request.time);
            nlohmann::json entry{{"documentId", documentId}, {"status", answer.status}};
            if (answer.reason) {
                entry["reason"] = *answer.reason;
            }
            results.push_back(std::move(entry));
        }
        return makeReadyFuture(scheduler, nlohmann::json{{"results", std::move(results)}});
    });
}

}  // namespace quorvel::cloud_local
