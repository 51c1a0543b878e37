#include "cloud_local/database/server_database.h"

#include <algorithm>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud_local/database/document_size.h"

namespace quorvel::cloud_local {

namespace {

using Changes = std::vector<std::pair<std::string, std::optional<StoredDocument>>>;

[[noreturn]] void fail(std::string_view code, std::string message) {
    throw cloud::DatabaseFailure(std::string(code), std::move(message));
}

}  // namespace

struct ServerDatabase::Listener {
    Caller caller = Caller::nobody();
    std::optional<std::string> documentPath;
    std::optional<cloud::CloudQuery> query;
    ListenCallback callback;
    ListenerActive active;
    std::vector<StoredDocument> last;

    bool concerns(const std::string& path, const std::optional<StoredDocument>& now) const {
        if (documentPath) {
            return *documentPath == path;
        }
        if (std::any_of(last.begin(), last.end(), [&path](const StoredDocument& doc) { return doc.path == path; })) {
            return true;
        }
        return now.has_value() && queryMatches(*query, *now);
    }
};

// The rules' view of other documents: the stored state. A commit checks every write before it
// stores any, so inside its transaction this is the state before the batch.
class ServerDatabase::TransactionDocuments final : public RuleDocuments {
public:
    explicit TransactionDocuments(DocumentStore& store) : store_(store) {}

    std::optional<cloud::CloudMap> read(std::string_view path) override {
        auto document = store_.get(path);
        if (!document) {
            return std::nullopt;
        }
        return std::move(document->data);
    }

private:
    DocumentStore& store_;
};

ServerDatabase::ServerDatabase(SqliteDatabase& db, const SecurityRules& rules, const WallClock& clock,
                               Scheduler& scheduler)
    : db_(db), store_(db), rules_(rules), clock_(clock), scheduler_(scheduler) {}

ServerDatabase::~ServerDatabase() {
    if (pollTimer_ != 0) {
        scheduler_.cancel(pollTimer_);
    }
}

void ServerDatabase::checkRead(const Caller& caller, AccessKind kind, const StoredDocument* document,
                               std::string_view path) {
    if (caller.isServer()) {
        return;
    }
    AccessRequest request;
    request.kind = kind;
    request.path = std::string(path);
    request.auth = caller.auth();
    request.existing = document != nullptr ? &document->data.get() : nullptr;
    request.time = clock_.now();
    TransactionDocuments documents(store_);
    if (!rules_.allows(request, documents)) {
        fail(cloud::codes::kPermissionDenied, kPermissionDeniedMessage);
    }
}

std::optional<StoredDocument> ServerDatabase::get(const Caller& caller, std::string_view path) {
    auto document = store_.get(path);
    checkRead(caller, AccessKind::get, document ? &*document : nullptr, path);
    return document;
}

std::vector<StoredDocument> ServerDatabase::runQuery(const Caller& caller, const cloud::CloudQuery& query) {
    auto documents = store_.runQuery(query);
    for (const auto& document : documents) {
        checkRead(caller, AccessKind::list, &document, document.path);
    }
    return documents;
}

cloud::CloudTimestamp ServerDatabase::nextCommitTime() {
    auto time = cloud::CloudTimestamp::fromTimePoint(clock_.now());
    if (time.micros <= lastCommitTime_.micros) {
        time.micros = lastCommitTime_.micros + 1;
    }
    lastCommitTime_ = time;
    return time;
}

CommitResult ServerDatabase::commit(const Caller& caller, const std::vector<cloud::WriteOperation>& writes,
                                    const ReadVersions& readVersions) {
    if (writes.size() > cloud::WriteBatch::kMaxWrites) {
        fail(cloud::codes::kInvalidArgument, cloud::WriteBatch::kTooManyWritesMessage);
    }
    for (const auto& write : writes) {
        cloud::validateWrite(write);
    }
    CommitResult result;
    for (int attempt = 1;; ++attempt) {
        try {
            result = commitOnce(caller, writes, readVersions);
            break;
        } catch (const SqliteError& error) {
            if (!error.isBusy()) {
                fail(cloud::codes::kInternal, error.what());
            }
            if (attempt == kBusyAttempts) {
                fail(cloud::codes::kUnavailable, kUnavailableMessage);
            }
        }
    }
    notify(result.documents, false);
    return result;
}

CommitResult ServerDatabase::commitOnce(const Caller& caller, const std::vector<cloud::WriteOperation>& writes,
                                        const ReadVersions& readVersions) {
    SqliteTransaction transaction(db_);
    const std::int64_t before = store_.lastChange();
    for (const auto& [path, seen] : readVersions) {
        if (ReadVersion::of(store_.get(path)) != seen) {
            fail(cloud::codes::kAborted, kContentionMessage);
        }
    }

    CommitResult result;
    result.commitTime = nextCommitTime();
    const WallClock::TimePoint time = result.commitTime.toTimePoint();
    TransactionDocuments ruleDocuments(store_);
    // Each written path's state as the batch goes along, and whether it was stored before.
    std::map<std::string, std::size_t, std::less<>> slots;
    std::vector<bool> storedBefore;
    for (const auto& write : writes) {
        const std::string& path = write.reference.path();
        auto slot = slots.find(path);
        if (slot == slots.end()) {
            auto stored = store_.get(path);
            storedBefore.push_back(stored.has_value());
            result.documents.emplace_back(path, std::move(stored));
            slot = slots.emplace(path, result.documents.size() - 1).first;
        }
        std::optional<StoredDocument>& state = result.documents[slot->second].second;

        std::optional<cloud::CloudMap> existing;
        if (state) {
            existing = state->data;
        }
        std::optional<cloud::CloudMap> incoming = applyWrite(existing, write, result.commitTime);
        if (incoming) {
            const std::size_t size = documentSize(path, *incoming);
            if (size > kMaxDocumentBytes) {
                fail(cloud::codes::kInvalidArgument, documentTooLargeMessage(path, size));
            }
        }
        if (!caller.isServer()) {
            AccessRequest request;
            request.kind = write.kind == cloud::WriteKind::remove ? AccessKind::remove
                           : existing                             ? AccessKind::update
                                                                  : AccessKind::create;
            request.path = path;
            request.auth = caller.auth();
            request.existing = existing ? &*existing : nullptr;
            request.incoming = incoming ? &*incoming : nullptr;
            request.time = time;
            if (!rules_.allows(request, ruleDocuments)) {
                fail(cloud::codes::kPermissionDenied, kPermissionDeniedMessage);
            }
        }
        if (incoming) {
            StoredDocument next;
            next.path = path;
            next.data = std::move(*incoming);
            next.createTime = state ? state->createTime : time;
            next.updateTime = time;
            next.version = state ? state->version + 1 : 1;
            state = std::move(next);
        } else {
            state.reset();
        }
    }

    for (std::size_t at = 0; at < result.documents.size(); ++at) {
        const auto& [path, state] = result.documents[at];
        if (state) {
            store_.put(*state);
        } else if (storedBefore[at]) {
            store_.erase(path);
        }
    }
    const std::int64_t after = store_.lastChange();
    transaction.commit();
    // Only when nothing of others is pending: their changes still need the poll to see them.
    if (before == seenChange_) {
        seenChange_ = after;
    }
    return result;
}

std::pair<ServerDatabase::ListenerId, ListenResult> ServerDatabase::listenDocument(Caller caller, std::string path,
                                                                                   ListenCallback callback,
                                                                                   ListenerActive active) {
    auto listener = std::make_unique<Listener>();
    listener->caller = std::move(caller);
    listener->documentPath = std::move(path);
    listener->callback = std::move(callback);
    listener->active = std::move(active);
    return listen(std::move(listener));
}

std::pair<ServerDatabase::ListenerId, ListenResult> ServerDatabase::listenQuery(Caller caller, cloud::CloudQuery query,
                                                                                ListenCallback callback,
                                                                                ListenerActive active) {
    auto listener = std::make_unique<Listener>();
    listener->caller = std::move(caller);
    listener->query = std::move(query);
    listener->callback = std::move(callback);
    listener->active = std::move(active);
    return listen(std::move(listener));
}

std::pair<ServerDatabase::ListenerId, ListenResult> ServerDatabase::listen(std::unique_ptr<Listener> listener) {
    ListenResult result = evaluate(*listener);
    if (result.failure) {
        return {0, std::move(result)};
    }
    if (listeners_.empty()) {
        // Nothing before this moment concerns the new listener.
        seenChange_ = store_.lastChange();
        seenDataVersion_ = db_.dataVersion();
    }
    listener->last = result.documents;
    const ListenerId id = nextListenerId_++;
    listeners_.emplace(id, std::move(listener));
    armPoll();
    return {id, std::move(result)};
}

void ServerDatabase::stopListening(ListenerId id) { listeners_.erase(id); }

ListenResult ServerDatabase::evaluate(const Listener& listener) {
    ListenResult result;
    try {
        if (listener.documentPath) {
            if (auto document = get(listener.caller, *listener.documentPath)) {
                result.documents.push_back(std::move(*document));
            }
        } else {
            result.documents = runQuery(listener.caller, *listener.query);
        }
    } catch (...) {
        result.failure = std::current_exception();
        result.documents.clear();
    }
    return result;
}

void ServerDatabase::notify(const Changes& changes, bool everything) {
    std::vector<ListenerId> ids;
    ids.reserve(listeners_.size());
    for (const auto& [id, listener] : listeners_) {
        ids.push_back(id);
    }
    for (const ListenerId id : ids) {
        // A callback may stop any listener, itself included.
        auto found = listeners_.find(id);
        if (found == listeners_.end()) {
            continue;
        }
        Listener& listener = *found->second;
        if (listener.active && !listener.active()) {
            listeners_.erase(found);
            continue;
        }
        const bool concerned =
            everything || std::any_of(changes.begin(), changes.end(), [&listener](const auto& change) {
                return listener.concerns(change.first, change.second);
            });
        if (!concerned) {
            continue;
        }
        ListenResult result = evaluate(listener);
        if (result.failure) {
            const ListenCallback callback = std::move(listener.callback);
            listeners_.erase(found);
            callback(result);
            continue;
        }
        if (result.documents == listener.last) {
            continue;
        }
        listener.last = result.documents;
        const ListenCallback callback = listener.callback;
        callback(result);
    }
}

void ServerDatabase::armPoll() {
    if (pollTimer_ != 0 || listeners_.empty()) {
        return;
    }
    pollTimer_ = scheduler_.postDelayed(kExternalChangePollInterval, [this] {
        pollTimer_ = 0;
        pollExternalChanges();
        armPoll();
    });
}

void ServerDatabase::pollExternalChanges() {
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if (it->second->active && !it->second->active()) {
            it = listeners_.erase(it);
        } else {
            ++it;
        }
    }
    if (listeners_.empty()) {
        return;
    }
    try {
        const std::int64_t dataVersion = db_.dataVersion();
        if (dataVersion == seenDataVersion_) {
            return;
        }
        seenDataVersion_ = dataVersion;
        const std::int64_t last = store_.lastChange();
        catchUpChangeLog(seenChange_, last);
    } catch (const SqliteError&) {
        // Locked or busy for now: the next poll tries again.
    }
}

void ServerDatabase::catchUpChangeLog(std::int64_t before, std::int64_t after) {
    if (after == before) {
        return;
    }
    const std::vector<std::string> paths = store_.changedPathsSince(before);
    seenChange_ = after;
    if (paths.size() == 1 && paths.front() == DocumentStore::kEverythingChanged) {
        notify({}, true);
        return;
    }
    Changes changes;
    changes.reserve(paths.size());
    for (const auto& path : paths) {
        changes.emplace_back(path, store_.get(path));
    }
    notify(changes, false);
}

}  // namespace quorvel::cloud_local
