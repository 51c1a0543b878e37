#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "cloud/auto_id.h"
#include "cloud/document_database.h"
#include "cloud_local/core/reachability.h"
#include "cloud_local/core/request_auth.h"
#include "cloud_local/database/server_database.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud_local {

// One client's document database port over the shared ServerDatabase, as the hosted client
// behaves: every call completes through the scheduler; reads, listeners and commits run as the
// caller the CallerSource gives at that moment; the client keeps a cache of every document it
// read, listened to or wrote (GetSource::cache, and the answers while unreachable).
//
// While the client's Reachability is unreachable: get() answers from the cache (fromCache) or
// fails "unavailable"; getQuery() answers from the cache; writes, commits and transactions fail
// "unavailable"; listeners keep their last result and report fromCache true, then false when
// the client is reachable again (such metadata-only snapshots only with
// MetadataChanges::include). Writes commit at once on the server, so no snapshot has pending
// writes.
//
// Query changes list removals, then additions, then modifications, with indexes as the hosted
// client gives them (see queryChanges()).
//
// Single-threaded (the scheduler's thread). The server, reachability and scheduler outlive it.
class LocalDocumentDatabase final : public cloud::DocumentDatabase {
public:
    static constexpr const char* kOfflineGetMessage = "Failed to get document because the client is offline.";
    static constexpr const char* kCacheMissMessage =
        "Failed to get document from cache. (However, this document may exist on the server. Run again without "
        "setting 'source' in the GetOptions to attempt to retrieve the document from the server.)";
    static constexpr const char* kOfflineQueryMessage =
        "Failed to get documents from server. (However, these documents may exist in the local cache. Run again "
        "without setting source to \"server\" to retrieve the cached documents.)";
    static constexpr const char* kOfflineWriteMessage = "Failed to write because the client is offline.";
    static constexpr const char* kReadAfterWriteMessage =
        "Firestore transactions require all reads to be executed before all writes.";
    static constexpr const char* kReadChangedMessage = "Document version changed between two reads.";
    static constexpr const char* kShutDownMessage = "The client has been shut down.";

    LocalDocumentDatabase(ServerDatabase& server, CallerSource caller, Reachability& reachability, Scheduler& scheduler,
                          std::unique_ptr<cloud::RandomSource> random = std::make_unique<cloud::SystemRandomSource>());
    ~LocalDocumentDatabase() override;
    LocalDocumentDatabase(const LocalDocumentDatabase&) = delete;
    LocalDocumentDatabase& operator=(const LocalDocumentDatabase&) = delete;

    Future<cloud::CloudDocumentSnapshot> get(const cloud::DocumentReference& reference,
                                             cloud::GetSource source = cloud::GetSource::serverAndCache) override;
    Future<cloud::CloudQuerySnapshot> getQuery(const cloud::CloudQuery& query,
                                               cloud::GetSource source = cloud::GetSource::serverAndCache) override;

    Future<void> set(const cloud::DocumentReference& reference, cloud::CloudMap data,
                     cloud::SetOptions options = {}) override;
    Future<void> update(const cloud::DocumentReference& reference, cloud::FieldUpdates updates) override;
    Future<void> remove(const cloud::DocumentReference& reference) override;
    Future<cloud::DocumentReference> add(const cloud::CollectionReference& collection, cloud::CloudMap data) override;

    Stream<cloud::CloudDocumentSnapshot> snapshots(
        const cloud::DocumentReference& reference,
        cloud::MetadataChanges metadata = cloud::MetadataChanges::exclude) override;
    Stream<cloud::CloudQuerySnapshot> querySnapshots(
        const cloud::CloudQuery& query, cloud::MetadataChanges metadata = cloud::MetadataChanges::exclude) override;

    Future<void> commit(cloud::WriteBatch batch) override;

    // Throws DatabaseFailure "invalid-argument" when options.maxAttempts < 1. Besides the
    // commit, an "aborted" failure of the body (a document changed between two reads) runs it
    // again too, as the hosted client does.
    Future<void> runTransaction(cloud::TransactionBody body, cloud::TransactionOptions options = {}) override;

    // Tells the client that its caller changed (a sign-in or sign-out): live listeners start
    // again as the new caller, and a different user starts with an empty cache.
    void credentialsChanged();

    // Whether the cache holds `path` (as a document or as known to be missing).
    bool isCached(std::string_view path) const;
    // Listeners still attached (a cancelled one is dropped at the next change it would hear or
    // the server's next poll).
    std::size_t listenerCount() const;

private:
    struct State;
    class LocalTransaction;
    struct TransactionRun;

    std::shared_ptr<State> state_;
};

}  // namespace quorvel::cloud_local
