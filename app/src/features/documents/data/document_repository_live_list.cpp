// The repository's live list of the user's documents, its merge with the device copies and the
// background refresh of stale pinned copies.
#include "features/documents/data/document_repository.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "core/async/future_awaiter.h"

namespace quorvel::documents {

// One listener's live list. The repository drops `owner` when it goes, so that callbacks still
// under way stop without touching it.
struct DocumentRepository::LiveList {
    explicit LiveList(Scheduler& scheduler) : out(scheduler), tail(makeReadyFuture(scheduler)) {}

    StreamController<std::vector<Document>> out;
    DocumentRepository* owner = nullptr;
    std::string userId;
    Subscription cloud;
    // Results are merged and delivered one at a time, in the order they came.
    Future<void> tail;
    bool deliveredCached = false;
    bool ended = false;

    bool active() const { return owner != nullptr && !ended; }

    void end() {
        if (ended) {
            return;
        }
        ended = true;
        cloud.cancel();
        out.close();
    }
};

DocumentRepository::~DocumentRepository() {
    for (const std::shared_ptr<LiveList>& live : liveLists_) {
        live->owner = nullptr;
        live->end();
    }
}

Stream<std::vector<Document>> DocumentRepository::watchDocuments() {
    auto live = std::make_shared<LiveList>(services_.scheduler);
    Stream<std::vector<Document>> stream = live->out.stream();
    std::erase_if(liveLists_, [](const std::shared_ptr<LiveList>& open) { return open->ended; });

    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        // Posted, so that the caller's listener is attached when the list goes out.
        services_.scheduler.post([live] {
            live->out.add({});
            live->end();
        });
        return stream;
    }
    live->owner = this;
    live->userId = *userId;
    liveLists_.push_back(live);
    startLiveList(live);
    return stream;
}

void DocumentRepository::startLiveList(const std::shared_ptr<LiveList>& live) {
    std::weak_ptr<LiveList> weak = live;
    cachedDocumentsForUser(live->userId).onComplete([weak](const Outcome<std::vector<Document>>& cached) {
        const std::shared_ptr<LiveList> list = weak.lock();
        if (!list || !list->active()) {
            return;
        }
        if (cached.ok() && !cached.value().empty()) {
            list->deliveredCached = true;
            list->out.add(cached.value());
        }
        if (!list->out.hasListeners()) {
            list->end();
            return;
        }
        DocumentRepository& repository = *list->owner;
        try {
            const cloud::CloudQuery query =
                cloud::CloudQuery::collection(documentsRef())
                    .where("userId", cloud::FilterOp::equal, cloud::CloudValue(list->userId))
                    .orderBy("createdAt", cloud::Direction::descending)
                    .limit(boundedLimit(kLiveListQueryLimit));
            list->cloud = repository.services_.database.querySnapshots(query).listen(
                [weak](const cloud::CloudQuerySnapshot& result) {
                    if (const std::shared_ptr<LiveList> current = weak.lock(); current && current->active()) {
                        current->owner->onLiveResult(current, result);
                    }
                },
                [weak](const std::exception_ptr&) {
                    if (const std::shared_ptr<LiveList> current = weak.lock(); current && current->active()) {
                        current->owner->onLiveFailure(current);
                    }
                },
                [weak] {
                    if (const std::shared_ptr<LiveList> current = weak.lock()) {
                        // A query stream that ends by itself ends the list once the results
                        // before it are out.
                        current->tail.onComplete([current](const Outcome<void>&) { current->end(); });
                    }
                });
        } catch (...) {
            repository.onLiveFailure(list);
        }
    });
}

void DocumentRepository::onLiveResult(const std::shared_ptr<LiveList>& live, cloud::CloudQuerySnapshot result) {
    if (!live->out.hasListeners()) {
        // Nobody listens any more: the cloud query stops here.
        live->end();
        return;
    }
    std::weak_ptr<LiveList> weak = live;
    Scheduler* scheduler = &services_.scheduler;
    auto next = std::make_shared<cloud::CloudQuerySnapshot>(std::move(result));
    live->tail = live->tail.then([weak, scheduler, next]() -> Future<void> {
        const std::shared_ptr<LiveList> current = weak.lock();
        if (!current || !current->active()) {
            return makeReadyFuture(*scheduler);
        }
        return current->owner->liveResultTask(current, std::move(*next)).start(*scheduler);
    });
}

void DocumentRepository::onLiveFailure(const std::shared_ptr<LiveList>& live) {
    std::weak_ptr<LiveList> weak = live;
    live->cloud.cancel();
    // After the results already on their way; the list then ends without an error.
    live->tail = live->tail.then([weak] {
        const std::shared_ptr<LiveList> current = weak.lock();
        if (!current || current->ended) {
            return;
        }
        if (!current->deliveredCached) {
            current->out.add({});
        }
        current->end();
    });
}

Task<void> DocumentRepository::liveResultTask(std::shared_ptr<LiveList> live, cloud::CloudQuerySnapshot result) {
    try {
        std::vector<Document> documents;
        for (const cloud::CloudDocumentSnapshot& record : result.documents) {
            Document document = documentFromRecord(record);
            if (!document.isDeleted) {
                documents.push_back(std::move(document));
            }
        }
        Future<bool> check = cloudRecordIsAuthoritative(result.metadata);
        const bool authoritative = co_await check;
        if (!live->active()) {
            co_return;
        }
        DocumentRepository& repository = *live->owner;
        if (authoritative && repository.reindexHooks_.reindexFlagged) {
            repository.reindexHooks_.reindexFlagged(result.documents, live->userId);
        }
        Future<std::vector<Document>> merge =
            repository.mergeWithCachedDocuments(std::move(documents), authoritative, live->userId);
        std::vector<Document> merged = co_await merge;
        if (live->active()) {
            live->out.add(std::move(merged));
        }
        co_return;
    } catch (...) {
        // A result that cannot be read ends the list as a failed query does.
    }
    if (live->active()) {
        live->owner->onLiveFailure(live);
    }
}

// ---- Merge with the device copies ---------------------------------------------------------------

Future<std::vector<Document>> DocumentRepository::mergeWithCachedDocuments(std::vector<Document> cloudDocuments,
                                                                           bool authoritative, std::string userId) {
    return mergeTask(std::move(cloudDocuments), authoritative, std::move(userId)).start(services_.scheduler);
}

Task<std::vector<Document>> DocumentRepository::mergeTask(std::vector<Document> cloudDocuments, bool authoritative,
                                                          std::string userId) {
    Future<std::vector<Document>> cachedRead = cachedDocumentsForUser(userId);
    const std::vector<Document> cachedList = co_await cachedRead;

    // By id, in the cache's order; a repeated id keeps its first place and its last copy.
    std::vector<Document> merged;
    std::map<std::string, std::size_t> positions;
    for (const Document& copy : cachedList) {
        const auto [found, inserted] = positions.try_emplace(copy.id, merged.size());
        if (inserted) {
            merged.push_back(copy);
        } else {
            merged[found->second] = copy;
        }
    }
    const std::vector<Document> cachedById = merged;

    std::vector<Document> stale;
    for (const Document& cloudDocument : cloudDocuments) {
        if (cloudDocument.userId != userId || cloudDocument.isDeleted) {
            continue;
        }
        std::optional<Document> cached;
        const auto found = positions.find(cloudDocument.id);
        if (found != positions.end()) {
            cached = cachedById[found->second];
        }
        Document value = preserveCachedPayload(cloudDocument, cached, authoritative);
        if (found != positions.end()) {
            merged[found->second] = std::move(value);
        } else {
            positions.emplace(cloudDocument.id, merged.size());
            merged.push_back(std::move(value));
        }
        if (authoritative && isStaleCopyOf(cloudDocument, cached)) {
            stale.push_back(cloudDocument);
        }
    }
    if (authoritative) {
        refreshStalePinnedCopies(std::move(stale));
    }

    std::stable_sort(merged.begin(), merged.end(),
                     [](const Document& a, const Document& b) { return a.createdAt > b.createdAt; });
    if (merged.size() > kLiveListLength) {
        merged.resize(kLiveListLength);
    }
    co_return merged;
}

// ---- Refresh of stale pinned copies -------------------------------------------------------------

void DocumentRepository::refreshStalePinnedCopies(std::vector<Document> cloudDocuments) {
    if (cloudDocuments.empty() || pinnedRefresh_->running) {
        return;  // dropped: the next result or read asks again
    }
    pinnedRefresh_->running = true;
    static_cast<void>(
        pinnedRefreshTask(services_.offlineCache, pinnedRefresh_, std::move(cloudDocuments)).start(services_.scheduler));
}

Task<void> DocumentRepository::pinnedRefreshTask(OfflineDocumentCache& cache,
                                                 std::shared_ptr<PinnedRefreshGuard> guard,
                                                 std::vector<Document> cloudDocuments) {
    try {
        Future<std::set<std::string>> pinnedRead = cache.pinnedDocumentIds();
        const std::set<std::string> pinned = co_await pinnedRead;
        std::size_t refreshed = 0;
        for (const Document& document : cloudDocuments) {
            if (refreshed >= kMaxPinnedRefreshesPerRun) {
                break;
            }
            if (!pinned.contains(document.id)) {
                continue;
            }
            Future<bool> refresh = cache.refreshPinnedPayload(document);
            co_await refresh;
            ++refreshed;
        }
    } catch (...) {
        // A failed refresh ends the run; the copies stay as they were.
    }
    guard->running = false;
}

}  // namespace quorvel::documents
