#pragma once

#include <functional>
#include <memory>

#include "cloud/cloud_query.h"
#include "cloud/cloud_snapshot.h"
#include "cloud/cloud_value.h"
#include "cloud/document_reference.h"
#include "cloud/write_batch.h"
#include "core/async/future.h"
#include "core/async/stream.h"

namespace quorvel::cloud {

// Where a read looks: the server, falling back to the cache when offline (serverAndCache);
// only the server (fails "unavailable" when offline); only the cache (fails "unavailable" when
// the document is not cached).
enum class GetSource { serverAndCache, server, cache };

// Whether listeners also hear of snapshots that differ only in metadata.
enum class MetadataChanges { exclude, include };

// A transaction's reads and buffered writes. All reads come before the first write; a read
// after a write fails "invalid-argument". Writes take effect when the body's future succeeds.
class Transaction {
public:
    virtual ~Transaction() = default;

    virtual Future<CloudDocumentSnapshot> get(const DocumentReference& reference) = 0;
    // The writes validate as WriteBatch's do and throw at once.
    virtual void set(const DocumentReference& reference, CloudMap data, SetOptions options = {}) = 0;
    virtual void update(const DocumentReference& reference, FieldUpdates updates) = 0;
    virtual void remove(const DocumentReference& reference) = 0;
};

// The most times runTransaction() runs its body, as the hosted client.
inline constexpr int kMaxTransactionAttempts = 5;

struct TransactionOptions {
    int maxAttempts = kMaxTransactionAttempts;
};

// The body of a transaction; it may run several times and must not have other side effects.
// The transaction is shared so that the body's continuations may keep using it.
using TransactionBody = std::function<Future<void>(std::shared_ptr<Transaction>)>;

// The cloud document database. Every failure is a DatabaseFailure with the hosted service's
// code ("permission-denied", "not-found", "unavailable", "invalid-argument", "aborted"...).
// Invalid data throws at once where the hosted client does; everything else fails the future.
class DocumentDatabase {
public:
    virtual ~DocumentDatabase() = default;

    // A document that does not exist gives a snapshot with exists == false.
    virtual Future<CloudDocumentSnapshot> get(const DocumentReference& reference,
                                              GetSource source = GetSource::serverAndCache) = 0;
    virtual Future<CloudQuerySnapshot> getQuery(const CloudQuery& query,
                                                GetSource source = GetSource::serverAndCache) = 0;

    // Creates or overwrites the document (see SetOptions).
    virtual Future<void> set(const DocumentReference& reference, CloudMap data, SetOptions options = {}) = 0;
    // Writes the given fields; fails "not-found" when the document does not exist.
    virtual Future<void> update(const DocumentReference& reference, FieldUpdates updates) = 0;
    // Deleting a missing document succeeds.
    virtual Future<void> remove(const DocumentReference& reference) = 0;
    // A new document with an id from autoId(); completes with its reference.
    virtual Future<DocumentReference> add(const CollectionReference& collection, CloudMap data) = 0;

    // Snapshots of one document: the current state first, then one per change. After an error
    // event (such as "permission-denied") the stream closes. Cancelling the subscription stops
    // the listener.
    virtual Stream<CloudDocumentSnapshot> snapshots(const DocumentReference& reference,
                                                    MetadataChanges metadata = MetadataChanges::exclude) = 0;
    // As above for a query; validateForRun() failures come as the error event.
    virtual Stream<CloudQuerySnapshot> querySnapshots(const CloudQuery& query,
                                                      MetadataChanges metadata = MetadataChanges::exclude) = 0;

    // Applies every write of the batch or none.
    virtual Future<void> commit(WriteBatch batch) = 0;

    // Runs `body` and commits its writes; when a document it read changed before the commit,
    // runs it again, up to options.maxAttempts times, then fails "aborted". A failure of the
    // body itself ends the transaction with that failure, without retry.
    virtual Future<void> runTransaction(TransactionBody body, TransactionOptions options = {}) = 0;
};

}  // namespace quorvel::cloud
