#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cloud/cloud_query.h"
#include "cloud/cloud_value.h"
#include "cloud/write_batch.h"
#include "cloud_local/core/request_auth.h"
#include "cloud_local/core/sqlite_database.h"
#include "cloud_local/rules/security_rules.h"
#include "cloud_local/store/document_store.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud_local {

// What a transaction saw of one document it read: its version and update time, both zero for a
// document that did not exist. The update time tells a document deleted and created again
// (whose version starts over) from the one that was read.
struct ReadVersion {
    std::int64_t version = 0;
    WallClock::TimePoint updateTime{};

    static ReadVersion of(const std::optional<StoredDocument>& document) {
        return document ? ReadVersion{document->version, document->updateTime} : ReadVersion{};
    }

    friend bool operator==(const ReadVersion&, const ReadVersion&) = default;
};

// Path -> what the transaction read there.
using ReadVersions = std::map<std::string, ReadVersion, std::less<>>;

// What a commit left behind: its one server time and, for each path it wrote (in the order of
// the first write to it), the document now stored there (nothing when removed).
struct CommitResult {
    cloud::CloudTimestamp commitTime;
    std::vector<std::pair<std::string, std::optional<StoredDocument>>> documents;
};

// The current result of a listen target: the document (none when missing) or the query's
// documents in order; or the failure that ended the listener.
struct ListenResult {
    std::vector<StoredDocument> documents;
    std::exception_ptr failure;
};

// The shared document database of one server: every client of the data folder reads and
// writes through it. It checks the security rules for each request, commits write batches and
// transactions atomically with one server time per commit, and tells listeners when the result
// of their document or query changed, also for changes other processes commit to the same
// database file (picked up from the store's change log while listeners exist).
//
// Single-threaded: the scheduler's thread. The database, rules, clock and scheduler outlive it;
// it outlives its clients. Failures are cloud::DatabaseFailure with the hosted service's codes.
class ServerDatabase {
public:
    using ListenerId = std::uint64_t;
    // Called with the new result after a change; after a failure the listener is gone.
    using ListenCallback = std::function<void(const ListenResult&)>;
    // Asked before each re-run: false drops the listener (its client stopped listening).
    using ListenerActive = std::function<bool()>;

    // How often changes of other connections are looked for while listeners exist.
    static constexpr std::chrono::milliseconds kExternalChangePollInterval{250};
    // Attempts of a commit that finds the database locked by another process (each waits the
    // connection's busy timeout) before it fails "unavailable".
    static constexpr int kBusyAttempts = 3;

    static constexpr const char* kPermissionDeniedMessage = "Missing or insufficient permissions.";
    static constexpr const char* kContentionMessage = "Too much contention on these documents. Please try again.";
    static constexpr const char* kUnavailableMessage =
        "The service is currently unavailable. This is a most likely a transient condition and may be corrected by "
        "retrying with a backoff.";

    ServerDatabase(SqliteDatabase& db, const SecurityRules& rules, const WallClock& clock, Scheduler& scheduler);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    DocumentStore& store() { return store_; }

    // One document (nothing when missing) after the rules allow `get`; "permission-denied"
    // otherwise.
    std::optional<StoredDocument> get(const Caller& caller, std::string_view path);
    // The query's documents after the rules allow `list` of every one; one refused document
    // refuses the query ("permission-denied"). "invalid-argument" for a query validateForRun()
    // refuses.
    std::vector<StoredDocument> runQuery(const Caller& caller, const cloud::CloudQuery& query);

    // Applies `writes` in one SQLite transaction, all or nothing: "invalid-argument" for more
    // than WriteBatch::kMaxWrites writes or a document over kMaxDocumentBytes, "not-found" for
    // an update of a missing document, "permission-denied" when the rules refuse a write,
    // "aborted" when a document in `readVersions` changed since it was read, "unavailable" when
    // another process keeps the database locked. Listeners hear of the change before it returns.
    CommitResult commit(const Caller& caller, const std::vector<cloud::WriteOperation>& writes,
                        const ReadVersions& readVersions = {});

    // Starts a listener on one document or one query, run as `caller`. Returns its id and its
    // current result; when that is a failure, no listener was registered (id 0).
    std::pair<ListenerId, ListenResult> listenDocument(Caller caller, std::string path, ListenCallback callback,
                                                       ListenerActive active = {});
    std::pair<ListenerId, ListenResult> listenQuery(Caller caller, cloud::CloudQuery query, ListenCallback callback,
                                                    ListenerActive active = {});
    // Unknown ids are ignored.
    void stopListening(ListenerId id);
    std::size_t listenerCount() const { return listeners_.size(); }

    // Looks for changes other connections committed and updates the listeners they concern; the
    // poll timer calls this, tests may too.
    void pollExternalChanges();

private:
    struct Listener;
    class TransactionDocuments;

    std::pair<ListenerId, ListenResult> listen(std::unique_ptr<Listener> listener);
    ListenResult evaluate(const Listener& listener);
    CommitResult commitOnce(const Caller& caller, const std::vector<cloud::WriteOperation>& writes,
                            const ReadVersions& readVersions);
    cloud::CloudTimestamp nextCommitTime();
    void checkRead(const Caller& caller, AccessKind kind, const StoredDocument* document, std::string_view path);
    // Re-runs the listeners that the changed paths (with their documents now) concern, all of
    // them when `everything`.
    void notify(const std::vector<std::pair<std::string, std::optional<StoredDocument>>>& changes, bool everything);
    void armPoll();
    void catchUpChangeLog(std::int64_t before, std::int64_t after);

    SqliteDatabase& db_;
    DocumentStore store_;
    const SecurityRules& rules_;
    const WallClock& clock_;
    Scheduler& scheduler_;

    cloud::CloudTimestamp lastCommitTime_{};
    std::map<ListenerId, std::unique_ptr<Listener>> listeners_;
    ListenerId nextListenerId_ = 1;
    Scheduler::TimerId pollTimer_ = 0;
    // The change log and data version this server has seen; later entries come from others.
    std::int64_t seenChange_ = 0;
    std::int64_t seenDataVersion_ = 0;
};

}  // namespace quorvel::cloud_local
