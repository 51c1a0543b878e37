#pragma once

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "core/async/subscription.h"
#include "core/async/task.h"
#include "core/connectivity/connectivity_service.h"
#include "core/offline_queue/local_date_time.h"
#include "core/offline_queue/offline_document_library.h"
#include "core/offline_queue/pending_operation.h"
#include "core/offline_queue/pending_queue_codec.h"
#include "core/offline_queue/upload_job_recorder.h"
#include "core/preferences/preferences_store.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Remembers which local-only documents still have to reach the cloud, keeps that list across
// restarts in the preferences store, and replays the uploads when the device is online and the
// cloud backend has started. Each upload attempt is recorded as a job when a job recorder is
// given.
//
// Uploads are never dropped for failing: past kRetainedRetries failed attempts they stay
// queued and are tried in every later run, and their count goes back to 0 at the next
// reconnect. Other operations are dropped after kRetainedRetries failed attempts.
//
// Use on the scheduler's thread. Work under way keeps the service alive until it finishes;
// after dispose() no new run starts and nothing is removed.
class OfflineQueueService : public std::enable_shared_from_this<OfflineQueueService> {
public:
    // The cloud backend's start-up signal: true when it came up, false when it failed.
    using CloudSettled = std::function<Future<bool>()>;
    using Clock = std::function<LocalTimeMicros()>;

    struct Dependencies {
        std::shared_ptr<ConnectivityService> connectivity;
        std::shared_ptr<PreferencesStore> preferences;
        std::shared_ptr<OfflineDocumentLibrary> library;
        // May be null: uploads then run without job records.
        std::shared_ptr<UploadJobRecorder> jobs;
        CloudSettled cloudSettled;
        // systemLocalNow when empty.
        Clock clock;
        // appLoggerQueueWarnings() when empty.
        QueueWarningSink warn;
    };

    // The preference that holds the queue.
    static constexpr std::string_view kStorageKey = "offline_operation_queue";
    // Failed attempts after which an operation other than an upload is dropped.
    static constexpr std::int64_t kRetainedRetries = 3;
    // An upload attempt that has not answered by then counts as failed, so that one stuck
    // upload cannot hold every later run.
    static constexpr std::chrono::minutes kUploadAttemptTimeout{15};
    // The progress an upload job shows while the upload runs.
    static constexpr int kUploadJobProgress = 20;

    // Builds the service and starts its initial load. Throws std::invalid_argument when the
    // connectivity service, preferences, library or cloud signal is missing.
    static std::shared_ptr<OfflineQueueService> create(Scheduler& scheduler, Dependencies dependencies);

    OfflineQueueService(const OfflineQueueService&) = delete;
    OfflineQueueService& operator=(const OfflineQueueService&) = delete;
    ~OfflineQueueService();

    // Completes when the initial load has finished (whatever its outcome).
    Future<void> ready() const { return readyFuture_; }

    // Queues an upload of the document unless one is queued or being queued already; starts a
    // run when the device is connected. Waits for the initial load first.
    Future<void> enqueueDocumentUpload(std::string documentId);

    // Removes every queued upload of the document (not after dispose). Waits for the initial
    // load first.
    Future<void> removeDocumentUpload(std::string documentId);

    // Queues an upload of every cached document of the signed-in user that is local-only and
    // was not refused by the cloud; then starts a run when connected and the queue is not
    // empty. Waits for the initial load first.
    Future<void> discoverLocalOnlyDocuments();

    // The queue length after each change; a new listener gets no current value.
    Stream<std::size_t> pendingCountStream() const { return pendingCount_.stream(); }

    // A copy of the queue, in order.
    std::vector<PendingOperation> pendingOperations() const;
    bool isProcessing() const { return processing_; }

    // Stops new runs and removals, cancels both subscriptions and ends the count stream.
    void dispose();

private:
    // Lets only create() construct the service, so that it is always owned by a shared_ptr.
    class Passkey {
        explicit Passkey() = default;
        friend class OfflineQueueService;
    };

    // An operation with a number of its own, so that a run can find it again in the queue.
    struct Entry {
        std::uint64_t serial;
        PendingOperation operation;
    };

public:
    OfflineQueueService(Passkey, Scheduler& scheduler, Dependencies dependencies);

private:
    using Self = std::shared_ptr<OfflineQueueService>;

    void subscribe();
    bool connected() const;
    bool holdsUploadFor(const std::string& documentId) const;
    void append(PendingOperation operation);
    void publishCount();
    Future<void> storeQueue();
    void resetRetainedUploadRetries();
    std::int64_t raiseRetryCount(const Entry& entry);
    void startProcessing();
    void replay();
    Future<void> withQueueMutation(std::function<Future<void>()> action);

    static Task<void> load(Self self);
    static Task<void> discover(Self self);
    static Task<void> enqueueUpload(Self self, std::string documentId);
    static Task<void> enqueueAfterLoad(Self self, std::string documentId);
    static Task<void> removeAfterLoad(Self self, std::string documentId);
    static Task<void> discoverAfterLoad(Self self);
    static Task<void> replayAfterLoad(Self self);
    static Task<void> process(Self self);
    static Task<bool> runOperation(Self self, PendingOperation operation);
    static Task<bool> runUpload(Self self, std::string documentId);
    static Task<void> runMutation(Future<void> previous, std::function<Future<void>()> action,
                                  std::shared_ptr<Promise<void>> done);
    static Task<void> recordJob(Self self, Future<void> recorded);

    Scheduler& scheduler_;
    Dependencies deps_;
    std::vector<Entry> queue_;
    std::uint64_t nextSerial_ = 1;
    StreamController<std::size_t> pendingCount_;
    Promise<void> readyPromise_;
    Future<void> readyFuture_;
    bool loading_ = true;
    bool processing_ = false;
    bool disposed_ = false;
    Future<void> lastMutation_;
    std::set<std::string> enqueueingUploads_;
    Subscription connectivitySubscription_;
    Subscription removedCopiesSubscription_;
};

}  // namespace quorvel
