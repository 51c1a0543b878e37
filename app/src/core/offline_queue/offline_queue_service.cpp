#include "core/offline_queue/offline_queue_service.h"

#include "core/async/future_awaiter.h"
#include "shared/errors/error_text.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

namespace quorvel {

namespace {

bool refusedByCloud(const CachedDocument& document) {
    if (!document.metadata.is_object()) {
        return false;
    }
    const auto found = document.metadata.find(kCloudSyncRefusedKey);
    return found != document.metadata.end() && !found->is_null();
}

// The job history text of an attempt that did not end in the cloud; nothing for success.
std::optional<std::string> jobErrorFor(LocalDocumentSync answer, const std::string& documentId) {
    switch (answer) {
        case LocalDocumentSync::synced:
            return std::nullopt;
        case LocalDocumentSync::refused:
            return "Deleted from the account on another device: " + documentId;
        case LocalDocumentSync::nothingToSync:
            return "Nothing left to upload: " + documentId;
        case LocalDocumentSync::retryLater:
            break;
    }
    return "Upload failed for " + documentId;
}

// Runs a call of the job recorder now; a throw becomes a failed future.
template <class Call>
Future<void> jobCall(Scheduler& scheduler, Call call) {
    try {
        return call();
    } catch (...) {
        return makeFailedFuture<void>(scheduler, std::current_exception());
    }
}

}  // namespace

std::shared_ptr<OfflineQueueService> OfflineQueueService::create(Scheduler& scheduler, Dependencies dependencies) {
    if (!dependencies.connectivity || !dependencies.preferences || !dependencies.library ||
        !dependencies.cloudSettled) {
        throw std::invalid_argument("OfflineQueueService needs connectivity, preferences, a library and a cloud signal");
    }
    auto service = std::make_shared<OfflineQueueService>(Passkey(), scheduler, std::move(dependencies));
    static_cast<void>(load(service).start(scheduler));
    service->subscribe();
    return service;
}

OfflineQueueService::OfflineQueueService(Passkey, Scheduler& scheduler, Dependencies dependencies)
    : scheduler_(scheduler),
      deps_(std::move(dependencies)),
      pendingCount_(scheduler),
      readyPromise_(scheduler),
      readyFuture_(readyPromise_.future()),
      lastMutation_(makeReadyFuture(scheduler)) {
    if (!deps_.clock) {
        deps_.clock = systemLocalNow;
    }
    if (!deps_.warn) {
        deps_.warn = appLoggerQueueWarnings();
    }
}

OfflineQueueService::~OfflineQueueService() {
    dispose();
}

void OfflineQueueService::subscribe() {
    std::weak_ptr<OfflineQueueService> weak = weak_from_this();
    connectivitySubscription_ = deps_.connectivity->statusStream().listen([weak](const ConnectivityStatus& status) {
        if (status != ConnectivityStatus::connected) {
            return;
        }
        if (auto self = weak.lock()) {
            self->replay();
        }
    });
    removedCopiesSubscription_ = deps_.library->localCopiesRemoved().listen([weak](const std::string& documentId) {
        if (auto self = weak.lock()) {
            static_cast<void>(self->removeDocumentUpload(documentId));
        }
    });
}

Future<void> OfflineQueueService::enqueueDocumentUpload(std::string documentId) {
    return enqueueAfterLoad(shared_from_this(), std::move(documentId)).start(scheduler_);
}

Future<void> OfflineQueueService::removeDocumentUpload(std::string documentId) {
    return removeAfterLoad(shared_from_this(), std::move(documentId)).start(scheduler_);
}

Future<void> OfflineQueueService::discoverLocalOnlyDocuments() {
    return discoverAfterLoad(shared_from_this()).start(scheduler_);
}

std::vector<PendingOperation> OfflineQueueService::pendingOperations() const {
    std::vector<PendingOperation> operations;
    operations.reserve(queue_.size());
    for (const auto& entry : queue_) {
        operations.push_back(entry.operation);
    }
    return operations;
}

void OfflineQueueService::dispose() {
    disposed_ = true;
    connectivitySubscription_.cancel();
    removedCopiesSubscription_.cancel();
    pendingCount_.close();
}

bool OfflineQueueService::connected() const {
    return deps_.connectivity->status() == ConnectivityStatus::connected;
}

bool OfflineQueueService::holdsUploadFor(const std::string& documentId) const {
    return std::any_of(queue_.begin(), queue_.end(), [&documentId](const Entry& entry) {
        return entry.operation.type == QueuedOperationType::fileUpload &&
               entry.operation.uploadDocumentId() == documentId;
    });
}

void OfflineQueueService::append(PendingOperation operation) {
    queue_.push_back(Entry{nextSerial_++, std::move(operation)});
}

void OfflineQueueService::publishCount() {
    if (!pendingCount_.isClosed()) {
        pendingCount_.add(queue_.size());
    }
}

Future<void> OfflineQueueService::storeQueue() {
    try {
        const std::string key(kStorageKey);
        Future<void> write = queue_.empty() ? deps_.preferences->remove(key)
                                            : deps_.preferences->setString(key, encodePendingQueue(pendingOperations()));
        return write.recover([](std::exception_ptr) {});
    } catch (...) {
        return makeReadyFuture(scheduler_);
    }
}

void OfflineQueueService::resetRetainedUploadRetries() {
    for (auto& entry : queue_) {
        if (entry.operation.type == QueuedOperationType::fileUpload && entry.operation.retryCount >= kRetainedRetries) {
            entry.operation.retryCount = 0;
        }
    }
}

std::int64_t OfflineQueueService::raiseRetryCount(const Entry& entry) {
    const auto raise = [](std::int64_t count) {
        return count < std::numeric_limits<std::int64_t>::max() ? count + 1 : count;
    };
    const auto found = std::find_if(queue_.begin(), queue_.end(),
                                    [&entry](const Entry& queued) { return queued.serial == entry.serial; });
    if (found == queue_.end()) {
        return raise(entry.operation.retryCount);  // removed meanwhile; nothing to keep
    }
    found->operation.retryCount = raise(found->operation.retryCount);
    return found->operation.retryCount;
}

void OfflineQueueService::startProcessing() {
    static_cast<void>(process(shared_from_this()).start(scheduler_));
}

void OfflineQueueService::replay() {
    static_cast<void>(replayAfterLoad(shared_from_this()).start(scheduler_));
}

Future<void> OfflineQueueService::withQueueMutation(std::function<Future<void>()> action) {
    auto done = std::make_shared<Promise<void>>(scheduler_);
    Future<void> previous = std::exchange(lastMutation_, done->future());
    return runMutation(std::move(previous), std::move(action), std::move(done)).start(scheduler_);
}

Task<void> OfflineQueueService::runMutation(Future<void> previous, std::function<Future<void>()> action,
                                            std::shared_ptr<Promise<void>> done) {
    // The previous change always completes with a value: its failure went to its own caller.
    co_await previous;
    std::exception_ptr failure;
    try {
        Future<void> change = action();
        co_await change;
    } catch (...) {
        failure = std::current_exception();
    }
    done->setValue();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<void> OfflineQueueService::load(Self self) {
    try {
        Future<std::optional<PreferenceValue>> read = self->deps_.preferences->get(std::string(kStorageKey));
        const std::optional<PreferenceValue> stored = co_await read;
        if (stored) {
            // A value of another type is as unreadable as text that is not JSON.
            const auto* text = std::get_if<std::string>(&*stored);
            for (auto& operation : text != nullptr ? decodePendingQueue(*text, self->deps_.warn)
                                                   : std::vector<PendingOperation>{}) {
                self->append(std::move(operation));
            }
            self->publishCount();
        }
        Task<void> discovery = discover(self);
        co_await std::move(discovery);
        if (self->connected() && !self->queue_.empty()) {
            self->resetRetainedUploadRetries();
            self->startProcessing();
        }
    } catch (...) {
        // The queue in memory stays as far as it got; callers are not held up.
    }
    self->loading_ = false;
    self->readyPromise_.setValue();
}

Task<void> OfflineQueueService::discover(Self self) {
    const std::optional<std::string> userId = self->deps_.library->currentUserId();
    if (!userId) {
        co_return;
    }
    Future<std::vector<CachedDocument>> read = self->deps_.library->cachedDocuments(*userId);
    const std::vector<CachedDocument> documents = co_await read;
    for (const auto& document : documents) {
        if (document.status == CachedDocumentStatus::localOnly && !refusedByCloud(document)) {
            Task<void> enqueue = enqueueUpload(self, document.id);
            co_await std::move(enqueue);
        }
    }
}

Task<void> OfflineQueueService::enqueueUpload(Self self, std::string documentId) {
    if (self->enqueueingUploads_.contains(documentId)) {
        co_return;
    }
    self->enqueueingUploads_.insert(documentId);
    std::exception_ptr failure;
    try {
        if (!self->holdsUploadFor(documentId)) {
            PendingOperation operation = PendingOperation::documentUpload(documentId, self->deps_.clock());
            Future<void> change = self->withQueueMutation([self, operation] {
                self->append(operation);
                self->publishCount();
                return self->storeQueue();
            });
            co_await change;
            if (self->connected()) {
                self->startProcessing();
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    self->enqueueingUploads_.erase(documentId);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<void> OfflineQueueService::enqueueAfterLoad(Self self, std::string documentId) {
    if (self->loading_) {
        co_await self->readyFuture_;
    }
    Task<void> enqueue = enqueueUpload(self, std::move(documentId));
    co_await std::move(enqueue);
}

Task<void> OfflineQueueService::removeAfterLoad(Self self, std::string documentId) {
    if (self->loading_) {
        co_await self->readyFuture_;
    }
    if (self->disposed_) {
        co_return;
    }
    Future<void> change = self->withQueueMutation([self, documentId] {
        const auto removed = std::erase_if(self->queue_, [&documentId](const Entry& entry) {
            return entry.operation.type == QueuedOperationType::fileUpload &&
                   entry.operation.uploadDocumentId() == documentId;
        });
        if (removed == 0) {
            return makeReadyFuture(self->scheduler_);
        }
        self->publishCount();
        return self->storeQueue();
    });
    co_await change;
}

Task<void> OfflineQueueService::discoverAfterLoad(Self self) {
    if (self->loading_) {
        co_await self->readyFuture_;
    }
    Task<void> discovery = discover(self);
    co_await std::move(discovery);
    if (self->connected() && !self->queue_.empty()) {
        self->startProcessing();
    }
}

Task<void> OfflineQueueService::replayAfterLoad(Self self) {
    co_await self->readyFuture_;
    if (self->connected() && !self->queue_.empty()) {
        self->resetRetainedUploadRetries();
        self->startProcessing();
    }
}

Task<void> OfflineQueueService::process(Self self) {
    if (self->disposed_ || self->processing_ || self->queue_.empty()) {
        co_return;
    }
    self->processing_ = true;
    std::exception_ptr failure;
    try {
        Future<bool> settled = self->deps_.cloudSettled();
        const bool cloudUp = co_await settled;
        if (cloudUp && !self->disposed_ && !self->queue_.empty()) {
            // Operations appended from here on wait for the next run.
            const std::vector<Entry> batch = self->queue_;
            std::set<std::string> finished;
            for (const Entry& entry : batch) {
                std::optional<bool> done;
                bool threw = false;
                try {
                    Task<bool> run = runOperation(self, entry.operation);
                    done = co_await std::move(run);
                } catch (...) {
                    threw = true;
                }
                if (done.value_or(false)) {
                    finished.insert(entry.operation.id);
                    continue;
                }
                const std::int64_t retries = self->raiseRetryCount(entry);
                if (retries >= kRetainedRetries && entry.operation.type != QueuedOperationType::fileUpload) {
                    finished.insert(entry.operation.id);
                }
                if (threw && !self->connected()) {
                    break;
                }
            }
            // Stored also when nothing finished, so that the raised retry counts are kept.
            Future<void> removal = self->withQueueMutation([self, finished] {
                std::erase_if(self->queue_,
                              [&finished](const Entry& entry) { return finished.contains(entry.operation.id); });
                self->publishCount();
                return self->storeQueue();
            });
            co_await removal;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    self->processing_ = false;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<bool> OfflineQueueService::runOperation(Self self, PendingOperation operation) {
    if (operation.type == QueuedOperationType::cloudFunction) {
        co_return true;  // nothing runs such operations any more; they only leave the queue
    }
    // Without a usable document id the upload can never succeed.
    const std::optional<std::string> documentId = operation.uploadDocumentId();
    if (!documentId) {
        co_return true;
    }
    Task<bool> upload = runUpload(self, *documentId);
    co_return co_await std::move(upload);
}

Task<void> OfflineQueueService::recordJob(Self self, Future<void> recorded) {
    // The job history is bookkeeping: when it fails, the upload goes on without it.
    try {
        co_await recorded;
    } catch (...) {
        self->deps_.warn("OfflineQueue: the upload job could not be recorded", errorTextOf(std::current_exception()));
    }
}

Task<bool> OfflineQueueService::runUpload(Self self, std::string documentId) {
    const std::shared_ptr<UploadJobRecorder> jobs = self->deps_.jobs;
    const std::string description = "Upload document " + documentId;
    std::optional<std::string> jobId;
    if (jobs) {
        try {
            Future<std::string> enqueued = jobs->enqueueUpload(description, nlohmann::json{{"documentId", documentId}});
            jobId = co_await enqueued;
        } catch (...) {
            self->deps_.warn("OfflineQueue: the upload job could not be recorded",
                             errorTextOf(std::current_exception()));
        }
    }
    if (jobId) {
        Task<void> start = recordJob(self, jobCall(self->scheduler_, [&] { return jobs->start(*jobId); }));
        co_await std::move(start);
        Task<void> progress =
            recordJob(self, jobCall(self->scheduler_, [&] { return jobs->updateProgress(*jobId, kUploadJobProgress); }));
        co_await std::move(progress);
    }

    LocalDocumentSync answer = LocalDocumentSync::retryLater;
    std::exception_ptr failure;
    try {
        Future<LocalDocumentSync> sync =
            self->deps_.library->syncLocalDocument(documentId).timeoutOrFail(kUploadAttemptTimeout);
        answer = co_await sync;
    } catch (...) {
        failure = std::current_exception();
    }

    if (jobId) {
        // A thrown attempt failed like one that has to wait: its job must not stay running.
        const std::optional<std::string> error =
            failure ? std::optional<std::string>("Upload failed for " + documentId) : jobErrorFor(answer, documentId);
        Task<void> outcome = recordJob(self, jobCall(self->scheduler_, [&] {
            return error ? jobs->fail(*jobId, *error) : jobs->succeed(*jobId);
        }));
        co_await std::move(outcome);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return answer != LocalDocumentSync::retryLater;
}

}  // namespace quorvel
