#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/cloud_query.h"
#include "cloud/cloud_snapshot.h"
#include "cloud/cloud_value.h"
#include "cloud/write_batch.h"
#include "cloud_local/core/sqlite_database.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud_local {

// One stored document: its path, fields, times and a version that every write raises (1 for a
// new document). Transactions compare versions to see whether a document changed under them.
struct StoredDocument {
    std::string path;
    cloud::DocumentData data;
    WallClock::TimePoint createTime;
    WallClock::TimePoint updateTime;
    std::int64_t version = 0;

    friend bool operator==(const StoredDocument&, const StoredDocument&) = default;
};

// A composite index as the hosted service declares one: the collection id it serves (any
// collection or collection group with that id) and its fields with directions. Queries run
// without a matching index too, only slower.
struct IndexDefinition {
    std::string collectionId;
    std::vector<cloud::QueryOrder> fields;

    friend bool operator==(const IndexDefinition&, const IndexDefinition&) = default;
};

// The documents of the embedded database in SQLite tables: documents by path with their fields
// in a compact binary form, index entries in an order-preserving key form, and a change log
// that other connections (other processes) read to learn what changed.
//
// Synchronous and single-threaded per connection. Reads run in their own implicit transaction
// or in the caller's; writes must run inside the caller's SqliteTransaction, so that a batch
// commits as one SQLite transaction (a write outside one commits on its own). A stored row that
// does not decode makes the read throw DatabaseFailure "internal" naming the path; put() over
// it still works.
class DocumentStore {
public:
    // Creates the tables when missing. The database outlives the store.
    explicit DocumentStore(SqliteDatabase& db);
    ~DocumentStore();
    DocumentStore(const DocumentStore&) = delete;
    DocumentStore& operator=(const DocumentStore&) = delete;

    // Adds a composite index and fills it from the stored documents; adding one again is a no-op.
    void addIndex(const IndexDefinition& index);

    std::optional<StoredDocument> get(std::string_view path);

    // The query's result in the query's order: filters, orderBy (with the document path as the
    // last key, as the hosted service orders), cursors and limit applied; limitToLast gives the
    // last n in query order. Throws DatabaseFailure "invalid-argument" for a query that
    // validateForRun() refuses.
    std::vector<StoredDocument> runQuery(const cloud::CloudQuery& query);

    // Inside the caller's transaction: stores the document (insert or replace), keeps its index
    // entries and logs the change.
    void put(const StoredDocument& document);
    // Inside the caller's transaction: removes the document when present (its sub-collections
    // stay) and logs the change.
    void erase(std::string_view path);

    // The change log: each put and erase gets the next sequence number, committed with it.
    // The log keeps the last kChangeLogKept entries (trimmed every kChangeLogTrimInterval).
    static constexpr std::int64_t kChangeLogKept = 10000;
    static constexpr std::int64_t kChangeLogTrimInterval = 1000;
    // What changedPathsSince() answers for a sequence older than the kept entries: any document
    // may have changed. Not a document path ("*" has one segment), so never a logged path.
    static constexpr std::string_view kEverythingChanged = "*";

    // The sequence number of the last logged change; 0 before the first.
    std::int64_t lastChange();
    // The paths changed after `sequence`, oldest first (by their latest change), each once; or
    // the single entry kEverythingChanged when entries after `sequence` were trimmed away.
    std::vector<std::string> changedPathsSince(std::int64_t sequence);

    // How runQuery() found documents so far: walking an index in the query's order (stopping at
    // the limit), collecting candidates from a single-field index (or by document id) and
    // finishing in memory, or reading the whole collection. For tests and diagnostics.
    struct QueryStatistics {
        std::int64_t indexWalks = 0;
        std::int64_t candidateLookups = 0;
        std::int64_t collectionScans = 0;
    };
    QueryStatistics queryStatistics() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The document a write leaves behind, given the document before it (nothing when missing) and
// the server's time for server timestamps: set (replace, merge, merge fields), update (dotted
// paths; throws DatabaseFailure "not-found" "No document to update: <path>" when missing) and
// the sentinels (server timestamp, delete field, array union and remove, increment with the
// hosted service's integer and double rules: int + int stays an int, saturating at the int64
// limits; a double on either side gives a double; a non-number or missing field becomes the
// operand). Array union and remove treat equivalent values as equal, as the hosted service
// does: 3 and 3.0, NaN and NaN, null and null. A remove gives nothing.
std::optional<cloud::CloudMap> applyWrite(const std::optional<cloud::CloudMap>& existing,
                                          const cloud::WriteOperation& write, cloud::CloudTimestamp serverTime);

// Query semantics over documents in memory, the same as runQuery(): for the client's cache and
// for listeners that decide whether a changed document concerns them.
bool queryMatches(const cloud::CloudQuery& query, const StoredDocument& document);
// Filters, orders, applies cursors and limits `documents` as runQuery() would.
std::vector<StoredDocument> runQueryInMemory(const cloud::CloudQuery& query, std::vector<StoredDocument> documents);

}  // namespace quorvel::cloud_local
