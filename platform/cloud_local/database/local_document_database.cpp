#include "cloud_local/database/local_document_database.h"

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud_local/database/query_changes.h"
#include "core/async/stream.h"

namespace quorvel::cloud_local {

namespace {

using cloud::CloudDocumentSnapshot;
using cloud::CloudQuerySnapshot;

std::exception_ptr failure(std::string_view code, std::string message) {
    return std::make_exception_ptr(cloud::DatabaseFailure(std::string(code), std::move(message)));
}

[[noreturn]] void raise(std::string_view code, std::string message) {
    throw cloud::DatabaseFailure(std::string(code), std::move(message));
}

CloudDocumentSnapshot toSnapshot(const std::string& path, const std::optional<StoredDocument>& document,
                                 bool fromCache) {
    CloudDocumentSnapshot snapshot{
        cloud::DocumentReference(path), document.has_value(), document ? document->data : cloud::DocumentData{}, {}};
    snapshot.metadata.fromCache = fromCache;
    return snapshot;
}

std::vector<CloudDocumentSnapshot> toSnapshots(const std::vector<StoredDocument>& documents, bool fromCache) {
    std::vector<CloudDocumentSnapshot> snapshots;
    snapshots.reserve(documents.size());
    for (const auto& document : documents) {
        snapshots.push_back(toSnapshot(document.path, document, fromCache));
    }
    return snapshots;
}

bool sameDocuments(const std::vector<CloudDocumentSnapshot>& a, const std::vector<CloudDocumentSnapshot>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t at = 0; at < a.size(); ++at) {
        if (a[at].reference != b[at].reference || a[at].exists != b[at].exists || a[at].data != b[at].data) {
            return false;
        }
    }
    return true;
}

bool isAborted(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const cloud::DatabaseFailure& failure) {
        return failure.code() == cloud::codes::kAborted;
    } catch (...) {
        return false;
    }
}

cloud::WriteOperation validated(cloud::WriteOperation write) {
    cloud::validateWrite(write);
    return write;
}

}  // namespace

struct LocalDocumentDatabase::State : std::enable_shared_from_this<State> {
    // One snapshots() or querySnapshots() stream.
    struct Listener {
        std::optional<cloud::DocumentReference> document;
        std::optional<cloud::CloudQuery> query;
        cloud::MetadataChanges metadata = cloud::MetadataChanges::exclude;
        std::optional<StreamController<CloudDocumentSnapshot>> documentEvents;
        std::optional<StreamController<CloudQuerySnapshot>> queryEvents;
        ServerDatabase::ListenerId serverId = 0;
        bool started = false;
        bool fromCache = false;
        std::vector<CloudDocumentSnapshot> last;

        bool hasListeners() const {
            return documentEvents ? documentEvents->hasListeners() : queryEvents->hasListeners();
        }
        void fail(std::exception_ptr error) {
            if (documentEvents) {
                documentEvents->addError(std::move(error));
                documentEvents->close();
            } else {
                queryEvents->addError(std::move(error));
                queryEvents->close();
            }
        }
    };

    State(ServerDatabase& serverDatabase, CallerSource callerSource, Reachability& clientReachability,
          Scheduler& clientScheduler, std::unique_ptr<cloud::RandomSource> randomSource)
        : server(serverDatabase),
          caller(std::move(callerSource)),
          reachability(clientReachability),
          scheduler(clientScheduler),
          random(std::move(randomSource)) {}

    ServerDatabase& server;
    CallerSource caller;
    Reachability& reachability;
    Scheduler& scheduler;
    std::unique_ptr<cloud::RandomSource> random;
    Reachability::ListenerId reachabilityListener = 0;
    // The client's cache: path -> the document, or nothing when known to be missing.
    std::map<std::string, std::optional<StoredDocument>, std::less<>> cache;
    std::map<std::uint64_t, Listener> listeners;
    std::uint64_t nextListenerId = 1;

    bool offline() const { return reachability.unreachable(); }
    Caller currentCaller() const { return caller ? caller() : Caller::nobody(); }
    // Whose documents the cache holds.
    std::string cachedForUid;

    // Runs `work(State&)` from the scheduler and completes the future with its result.
    template <class T, class Work>
    static Future<T> defer(const std::weak_ptr<State>& weak, Scheduler& scheduler, Work work) {
        auto promise = std::make_shared<Promise<T>>(scheduler);
        Future<T> future = promise->future();
        scheduler.post([weak, promise, work = std::move(work)] {
            try {
                const auto self = weak.lock();
                if (!self) {
                    raise(cloud::codes::kCancelled, kShutDownMessage);
                }
                if constexpr (std::is_void_v<T>) {
                    work(*self);
                    promise->setValue();
                } else {
                    promise->setValue(work(*self));
                }
            } catch (...) {
                promise->setException(std::current_exception());
            }
        });
        return future;
    }

    template <class T, class Work>
    Future<T> defer(Work work) {
        return defer<T>(weak_from_this(), scheduler, std::move(work));
    }

    void requireOnline(const char* message) const {
        if (offline()) {
            raise(cloud::codes::kUnavailable, message);
        }
    }

    std::vector<StoredDocument> cachedDocuments() const {
        std::vector<StoredDocument> documents;
        for (const auto& [path, document] : cache) {
            if (document) {
                documents.push_back(*document);
            }
        }
        return documents;
    }

    // What the client learns of a document no longer in a query's result: read it again, or
    // forget it when the user may not read it any more.
    void refresh(const std::string& path) {
        try {
            cache[path] = server.get(currentCaller(), path);
        } catch (const cloud::DatabaseFailure&) {
            cache.erase(path);
        }
    }

    void remember(const CommitResult& result) {
        for (const auto& [path, document] : result.documents) {
            cache[path] = document;
        }
    }

    // Keeps what the server answered in the cache and returns it. A document that did not change
    // since it was cached (same version and update time) takes the cached copy's fields, so that
    // every snapshot of it shares one copy and compares equal at once.
    std::optional<StoredDocument> keep(const std::string& path, std::optional<StoredDocument> document) {
        auto& slot = cache[path];
        if (document && slot && slot->version == document->version && slot->updateTime == document->updateTime) {
            document->data = slot->data;
        }
        slot = document;
        return document;
    }

    CommitResult commit(const std::vector<cloud::WriteOperation>& writes, const ReadVersions& reads = {}) {
        requireOnline(kOfflineWriteMessage);
        CommitResult result = server.commit(currentCaller(), writes, reads);
        remember(result);
        return result;
    }

    std::uint64_t addListener(Listener listener) {
        const std::uint64_t id = nextListenerId++;
        listeners.emplace(id, std::move(listener));
        scheduler.post([weak = weak_from_this(), id] {
            if (const auto self = weak.lock()) {
                self->startListener(id);
            }
        });
        return id;
    }

    void startListener(std::uint64_t id) {
        const auto found = listeners.find(id);
        if (found == listeners.end()) {
            return;
        }
        Listener& listener = found->second;
        if (listener.query) {
            try {
                listener.query->validateForRun();
            } catch (...) {
                failListener(id, std::current_exception());
                return;
            }
        }
        if (offline()) {
            startFromCache(id);
        } else {
            connect(id);
        }
    }

    // The first snapshot of a listener started while unreachable.
    void startFromCache(std::uint64_t id) {
        Listener& listener = listeners.at(id);
        std::vector<CloudDocumentSnapshot> documents;
        if (listener.document) {
            const auto cached = cache.find(listener.document->path());
            documents.push_back(
                toSnapshot(listener.document->path(), cached != cache.end() ? cached->second : std::nullopt, true));
        } else {
            documents = toSnapshots(runQueryInMemory(*listener.query, cachedDocuments()), true);
        }
        emit(id, std::move(documents), true);
    }

    void connect(std::uint64_t id) {
        Listener& listener = listeners.at(id);
        auto callback = [weak = weak_from_this(), id](const ListenResult& result) {
            if (const auto self = weak.lock()) {
                self->onServerResult(id, result);
            }
        };
        auto active = [weak = weak_from_this(), id] {
            const auto self = weak.lock();
            if (!self) {
                return false;
            }
            const auto found = self->listeners.find(id);
            if (found == self->listeners.end()) {
                return false;
            }
            if (!found->second.hasListeners()) {
                self->listeners.erase(found);
                return false;
            }
            return true;
        };
        auto [serverId, result] = listener.document ? server.listenDocument(currentCaller(), listener.document->path(),
                                                                            std::move(callback), std::move(active))
                                                    : server.listenQuery(currentCaller(), *listener.query,
                                                                         std::move(callback), std::move(active));
        if (result.failure) {
            failListener(id, result.failure);
            return;
        }
        listener.serverId = serverId;
        onServerResult(id, result);
    }

    void onServerResult(std::uint64_t id, const ListenResult& result) {
        const auto found = listeners.find(id);
        if (found == listeners.end()) {
            return;
        }
        Listener& listener = found->second;
        if (result.failure) {
            listener.serverId = 0;  // the server dropped it
            failListener(id, result.failure);
            return;
        }
        std::vector<CloudDocumentSnapshot> documents;
        if (listener.document) {
            const std::string& path = listener.document->path();
            std::optional<StoredDocument> document;
            if (!result.documents.empty()) {
                document = result.documents.front();
            }
            documents.push_back(toSnapshot(path, keep(path, std::move(document)), false));
        } else {
            std::unordered_set<std::string> now;
            std::vector<StoredDocument> kept;
            kept.reserve(result.documents.size());
            for (const auto& document : result.documents) {
                kept.push_back(*keep(document.path, document));
                now.insert(document.path);
            }
            for (const auto& before : listener.last) {
                if (!now.contains(before.reference.path())) {
                    refresh(before.reference.path());
                }
            }
            documents = toSnapshots(kept, false);
        }
        emit(id, std::move(documents), false);
    }

    // Sends the listener's next snapshot when its documents changed, or when only the metadata
    // did and the listener asked for such snapshots; always the first one.
    void emit(std::uint64_t id, std::vector<CloudDocumentSnapshot> documents, bool fromCache) {
        Listener& listener = listeners.at(id);
        const cloud::SnapshotMetadata metadata{fromCache, false};
        for (auto& document : documents) {
            document.metadata = metadata;
        }
        const bool first = !listener.started;
        const bool changed = first || !sameDocuments(listener.last, documents);
        const bool metadataChanged = listener.fromCache != fromCache;
        if (!changed && !(metadataChanged && listener.metadata == cloud::MetadataChanges::include)) {
            listener.fromCache = fromCache;
            return;
        }
        if (listener.document) {
            listener.documentEvents->add(documents.front());
        } else {
            CloudQuerySnapshot snapshot;
            if (first) {
                snapshot.changes = initialChanges(documents);
            } else if (changed) {
                snapshot.changes = queryChanges(*listener.query, listener.last, documents, metadata);
            }
            snapshot.documents = documents;
            snapshot.metadata = metadata;
            listener.queryEvents->add(std::move(snapshot));
        }
        listener.started = true;
        listener.fromCache = fromCache;
        listener.last = std::move(documents);
    }

    void failListener(std::uint64_t id, std::exception_ptr error) {
        const auto found = listeners.find(id);
        if (found == listeners.end()) {
            return;
        }
        if (found->second.serverId != 0) {
            server.stopListening(found->second.serverId);
        }
        found->second.fail(std::move(error));
        listeners.erase(found);
    }

    // Another user signed in or out: listeners start again as the new caller (and fail as the
    // rules say), and the cache of one user is never read as another.
    void onCredentialsChanged() {
        const Caller now = currentCaller();
        const std::string uid = now.auth() ? now.auth()->uid : std::string();
        if (uid != cachedForUid) {
            cache.clear();
            cachedForUid = uid;
        }
        std::vector<std::uint64_t> ids;
        for (const auto& [id, listener] : listeners) {
            if (listener.started && listener.serverId != 0) {
                ids.push_back(id);
            }
        }
        for (const std::uint64_t id : ids) {
            const auto found = listeners.find(id);
            if (found == listeners.end() || found->second.serverId == 0) {
                continue;
            }
            server.stopListening(found->second.serverId);
            found->second.serverId = 0;
            connect(id);
        }
    }

    void onReachability(bool unreachable) {
        std::vector<std::uint64_t> ids;
        for (const auto& [id, listener] : listeners) {
            ids.push_back(id);
        }
        for (const std::uint64_t id : ids) {
            const auto found = listeners.find(id);
            if (found == listeners.end()) {
                continue;
            }
            Listener& listener = found->second;
            if (!listener.hasListeners()) {
                if (listener.serverId != 0) {
                    server.stopListening(listener.serverId);
                }
                listeners.erase(found);
                continue;
            }
            if (!listener.started) {
                continue;  // its start, still to come, looks at the state then
            }
            if (unreachable) {
                if (listener.serverId != 0) {
                    server.stopListening(listener.serverId);
                    listener.serverId = 0;
                }
                emit(id, listener.last, true);
            } else if (listener.serverId == 0) {
                connect(id);
            }
        }
    }
};

// The transaction handed to a body: reads go to the server and remember what they saw; writes
// are buffered for the commit.
class LocalDocumentDatabase::LocalTransaction final : public cloud::Transaction,
                                                      public std::enable_shared_from_this<LocalTransaction> {
public:
    LocalTransaction(std::weak_ptr<State> state, Scheduler& scheduler)
        : state_(std::move(state)), scheduler_(scheduler) {}

    Future<CloudDocumentSnapshot> get(const cloud::DocumentReference& reference) override {
        const bool afterWrite = !writes.empty();
        return State::defer<CloudDocumentSnapshot>(
            state_, scheduler_, [self = shared_from_this(), reference, afterWrite](State& state) {
                if (afterWrite) {
                    raise(cloud::codes::kInvalidArgument, kReadAfterWriteMessage);
                }
                state.requireOnline(kOfflineGetMessage);
                const std::string& path = reference.path();
                auto document = state.server.get(state.currentCaller(), path);
                const ReadVersion seen = ReadVersion::of(document);
                const auto earlier = self->reads.find(path);
                if (earlier != self->reads.end() && earlier->second != seen) {
                    raise(cloud::codes::kAborted, kReadChangedMessage);
                }
                self->reads[path] = seen;
                return toSnapshot(path, state.keep(path, std::move(document)), false);
            });
    }

    void set(const cloud::DocumentReference& reference, cloud::CloudMap data, cloud::SetOptions options) override {
        writes.push_back(validated(
            cloud::WriteOperation{cloud::WriteKind::set, reference, std::move(data), std::move(options), {}}));
    }

    void update(const cloud::DocumentReference& reference, cloud::FieldUpdates updates) override {
        writes.push_back(
            validated(cloud::WriteOperation{cloud::WriteKind::update, reference, {}, {}, std::move(updates)}));
    }

    void remove(const cloud::DocumentReference& reference) override {
        writes.push_back(validated(cloud::WriteOperation{cloud::WriteKind::remove, reference, {}, {}, {}}));
    }

    ReadVersions reads;
    std::vector<cloud::WriteOperation> writes;

private:
    std::weak_ptr<State> state_;
    Scheduler& scheduler_;
};

// One runTransaction(): attempts until a commit succeeds, a failure is final or the attempts
// run out.
struct LocalDocumentDatabase::TransactionRun : std::enable_shared_from_this<TransactionRun> {
    TransactionRun(std::weak_ptr<State> client, Scheduler& clientScheduler, cloud::TransactionBody transactionBody,
                   int attempts)
        : state(std::move(client)),
          scheduler(clientScheduler),
          body(std::move(transactionBody)),
          maxAttempts(attempts),
          promise(clientScheduler) {}

    void schedule() {
        scheduler.post([self = shared_from_this()] { self->runAttempt(); });
    }

    void runAttempt() {
        ++attempt;
        const auto self = state.lock();
        if (!self) {
            promise.trySetException(failure(cloud::codes::kCancelled, kShutDownMessage));
            return;
        }
        if (self->offline()) {
            promise.trySetException(failure(cloud::codes::kUnavailable, kOfflineWriteMessage));
            return;
        }
        auto transaction = std::make_shared<LocalTransaction>(state, scheduler);
        Future<void> outcome;
        try {
            outcome = body(transaction);
        } catch (...) {
            promise.trySetException(std::current_exception());
            return;
        }
        if (!outcome.valid()) {
            promise.trySetException(std::make_exception_ptr(std::logic_error("transaction body gave no future")));
            return;
        }
        outcome.onComplete([run = shared_from_this(), transaction](const Outcome<void>& result) {
            if (!result.ok()) {
                run->retryOrFail(result.failure());
            } else {
                run->commit(*transaction);
            }
        });
    }

    void commit(const LocalTransaction& transaction) {
        const auto self = state.lock();
        if (!self) {
            promise.trySetException(failure(cloud::codes::kCancelled, kShutDownMessage));
            return;
        }
        try {
            self->commit(transaction.writes, transaction.reads);
            promise.trySetValue();
        } catch (...) {
            retryOrFail(std::current_exception());
        }
    }

    void retryOrFail(std::exception_ptr error) {
        if (attempt < maxAttempts && isAborted(error)) {
            schedule();
        } else {
            promise.trySetException(std::move(error));
        }
    }

    std::weak_ptr<State> state;
    Scheduler& scheduler;
    cloud::TransactionBody body;
    int maxAttempts;
    int attempt = 0;
    Promise<void> promise;
};

LocalDocumentDatabase::LocalDocumentDatabase(ServerDatabase& server, CallerSource caller, Reachability& reachability,
                                             Scheduler& scheduler, std::unique_ptr<cloud::RandomSource> random)
    : state_(std::make_shared<State>(server, std::move(caller), reachability, scheduler, std::move(random))) {
    state_->reachabilityListener = reachability.addListener([weak = std::weak_ptr<State>(state_)](bool unreachable) {
        if (const auto self = weak.lock()) {
            self->onReachability(unreachable);
        }
    });
}

LocalDocumentDatabase::~LocalDocumentDatabase() {
    state_->reachability.removeListener(state_->reachabilityListener);
    for (const auto& [id, listener] : state_->listeners) {
        if (listener.serverId != 0) {
            state_->server.stopListening(listener.serverId);
        }
    }
    state_->listeners.clear();
}

Future<CloudDocumentSnapshot> LocalDocumentDatabase::get(const cloud::DocumentReference& reference,
                                                         cloud::GetSource source) {
    return state_->defer<CloudDocumentSnapshot>([reference, source](State& state) {
        const std::string& path = reference.path();
        const bool fromCache =
            source == cloud::GetSource::cache || (source == cloud::GetSource::serverAndCache && state.offline());
        if (fromCache) {
            const auto cached = state.cache.find(path);
            if (cached == state.cache.end()) {
                raise(cloud::codes::kUnavailable,
                      source == cloud::GetSource::cache ? kCacheMissMessage : kOfflineGetMessage);
            }
            return toSnapshot(path, cached->second, true);
        }
        state.requireOnline(kOfflineGetMessage);
        auto document = state.server.get(state.currentCaller(), path);
        return toSnapshot(path, state.keep(path, std::move(document)), false);
    });
}

Future<CloudQuerySnapshot> LocalDocumentDatabase::getQuery(const cloud::CloudQuery& query, cloud::GetSource source) {
    return state_->defer<CloudQuerySnapshot>([query, source](State& state) {
        query.validateForRun();
        const bool fromCache =
            source == cloud::GetSource::cache || (source == cloud::GetSource::serverAndCache && state.offline());
        std::vector<StoredDocument> documents;
        if (fromCache) {
            documents = runQueryInMemory(query, state.cachedDocuments());
        } else {
            state.requireOnline(kOfflineQueryMessage);
            documents = state.server.runQuery(state.currentCaller(), query);
            for (auto& document : documents) {
                const std::string path = document.path;
                document = *state.keep(path, std::move(document));
            }
        }
        CloudQuerySnapshot snapshot;
        snapshot.documents = toSnapshots(documents, fromCache);
        snapshot.changes = initialChanges(snapshot.documents);
        snapshot.metadata.fromCache = fromCache;
        return snapshot;
    });
}

Future<void> LocalDocumentDatabase::set(const cloud::DocumentReference& reference, cloud::CloudMap data,
                                        cloud::SetOptions options) {
    auto write =
        validated(cloud::WriteOperation{cloud::WriteKind::set, reference, std::move(data), std::move(options), {}});
    return state_->defer<void>([write](State& state) { state.commit({write}); });
}

Future<void> LocalDocumentDatabase::update(const cloud::DocumentReference& reference, cloud::FieldUpdates updates) {
    auto write = validated(cloud::WriteOperation{cloud::WriteKind::update, reference, {}, {}, std::move(updates)});
    return state_->defer<void>([write](State& state) { state.commit({write}); });
}

Future<void> LocalDocumentDatabase::remove(const cloud::DocumentReference& reference) {
    auto write = cloud::WriteOperation{cloud::WriteKind::remove, reference, {}, {}, {}};
    return state_->defer<void>([write](State& state) { state.commit({write}); });
}

Future<cloud::DocumentReference> LocalDocumentDatabase::add(const cloud::CollectionReference& collection,
                                                            cloud::CloudMap data) {
    const cloud::DocumentReference reference = collection.doc(cloud::autoId(*state_->random));
    auto write = validated(cloud::WriteOperation{cloud::WriteKind::set, reference, std::move(data), {}, {}});
    return state_->defer<cloud::DocumentReference>([write](State& state) {
        state.commit({write});
        return write.reference;
    });
}

Stream<CloudDocumentSnapshot> LocalDocumentDatabase::snapshots(const cloud::DocumentReference& reference,
                                                               cloud::MetadataChanges metadata) {
    State::Listener listener;
    listener.document = reference;
    listener.metadata = metadata;
    listener.documentEvents.emplace(state_->scheduler);
    Stream<CloudDocumentSnapshot> stream = listener.documentEvents->stream();
    state_->addListener(std::move(listener));
    return stream;
}

Stream<CloudQuerySnapshot> LocalDocumentDatabase::querySnapshots(const cloud::CloudQuery& query,
                                                                 cloud::MetadataChanges metadata) {
    State::Listener listener;
    listener.query = query;
    listener.metadata = metadata;
    listener.queryEvents.emplace(state_->scheduler);
    Stream<CloudQuerySnapshot> stream = listener.queryEvents->stream();
    state_->addListener(std::move(listener));
    return stream;
}

Future<void> LocalDocumentDatabase::commit(cloud::WriteBatch batch) {
    return state_->defer<void>([writes = batch.writes()](State& state) { state.commit(writes); });
}

Future<void> LocalDocumentDatabase::runTransaction(cloud::TransactionBody body, cloud::TransactionOptions options) {
    if (options.maxAttempts < 1) {
        throw cloud::DatabaseFailure(std::string(cloud::codes::kInvalidArgument), "Max attempts must be at least 1");
    }
    auto run = std::make_shared<TransactionRun>(state_, state_->scheduler, std::move(body), options.maxAttempts);
    Future<void> future = run->promise.future();
    run->schedule();
    return future;
}

bool LocalDocumentDatabase::isCached(std::string_view path) const { return state_->cache.contains(path); }

std::size_t LocalDocumentDatabase::listenerCount() const { return state_->listeners.size(); }

void LocalDocumentDatabase::credentialsChanged() { state_->onCredentialsChanged(); }

}  // namespace quorvel::cloud_local
