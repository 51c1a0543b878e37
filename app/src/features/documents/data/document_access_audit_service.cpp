#include "features/documents/data/document_access_audit_service.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "core/async/future_awaiter.h"
#include "core/async/task.h"
#include "core/logging/app_logger.h"
#include "features/documents/data/access_event.h"
#include "features/documents/data/access_event_outbox.h"
#include "features/documents/data/access_event_sink.h"
#include "features/documents/data/document_access_audit_export.h"
#include "shared/utils/text_trim.h"

namespace quorvel::documents {

namespace {

std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

bool isPermissionDenied(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const cloud::DatabaseFailure& failure) {
        return failure.code() == cloud::codes::kPermissionDenied;
    } catch (...) {
        return false;
    }
}

}  // namespace

DocumentAccessAuditUnavailable::DocumentAccessAuditUnavailable()
    : std::runtime_error(
          "The access history could not be loaded, so it is not known who opened this document. This is not the "
          "same as nobody having opened it.") {}

// Everything an operation needs, shared with the operations and the retry timer so that they
// never outlive it.
class DocumentAccessAuditService::Core : public std::enable_shared_from_this<Core> {
public:
    Core(Scheduler& scheduler, cloud::AuthPort& auth, cloud::DocumentDatabase& database,
         PreferencesStore& preferences, DocumentAccessAuditServices services)
        : scheduler_(scheduler),
          auth_(auth),
          clock_(services.clock != nullptr ? *services.clock : systemClock_),
          logger_(services.logger != nullptr ? *services.logger : AppLogger::shared()),
          shared_(services.shared != nullptr ? *services.shared : DocumentAccessAuditSharedState::processWide()),
          random_(services.random != nullptr ? *services.random : systemRandom_),
          sink_(database, random_),
          database_(database),
          outbox_(preferences) {}

    Scheduler& scheduler() { return scheduler_; }

    Task<void> record(DocumentAccessAction action, std::string documentId, std::optional<cloud::CloudMap> details,
                      std::optional<std::string> orgId);
    Task<int> flushChained();
    Task<std::vector<DocumentAccessAuditRecord>> listEvents(std::optional<std::string> documentId, int limit,
                                                            std::optional<std::string> orgId);

    Future<int> flushPending() { return flushChained().start(scheduler_); }

private:
    std::optional<std::string> currentUserId() const {
        try {
            const auto user = auth_.currentUser();
            return user ? std::optional<std::string>(user->uid) : std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    Task<bool> deliver(PendingAccessEvent event);
    Task<void> enqueue(PendingAccessEvent event);
    Task<void> saveQueue(std::vector<PendingAccessEvent> events);
    Task<int> flushNow();
    void scheduleFlush();

    Scheduler& scheduler_;
    cloud::AuthPort& auth_;
    SystemWallClock systemClock_;
    const WallClock& clock_;
    AppLogger& logger_;
    DocumentAccessAuditSharedState& shared_;
    cloud::SystemRandomSource systemRandom_;
    cloud::RandomSource& random_;
    AccessEventSink sink_;
    cloud::DocumentDatabase& database_;
    SharedPreferencesAccessEventOutbox outbox_;
};

Task<void> DocumentAccessAuditService::Core::record(DocumentAccessAction action, std::string documentId,
                                                    std::optional<cloud::CloudMap> details,
                                                    std::optional<std::string> orgId) {
    const auto keepAlive = shared_from_this();
    const auto uid = currentUserId();
    if (!uid || trimWhiteSpace(documentId).empty()) {
        co_return;
    }
    PendingAccessEvent event;
    try {
        event.id = sink_.newId();
    } catch (const std::exception& error) {
        logger_.warning("Document access audit is unavailable", error);
        co_return;
    }
    event.actorId = *uid;
    event.documentId = std::move(documentId);
    event.action = std::string(documentAccessActionName(action));
    event.outcome = std::string(documentAccessOutcomeName(DocumentAccessOutcome::succeeded));
    event.time = clock_.now();
    event.orgId = std::move(orgId);
    event.details = std::move(details);

    const bool delivered = co_await deliver(event);
    if (delivered) {
        // Queued events move on after each direct delivery; nobody waits for them.
        flushPending();
        co_return;
    }
    co_await enqueue(event.retried());
    scheduleFlush();
}

Task<bool> DocumentAccessAuditService::Core::deliver(PendingAccessEvent event) {
    std::exception_ptr failure;
    try {
        co_await sink_.write(event.id, AccessEventSink::recordData(event)).timeoutOrFail(kDeliveryTimeout);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (isPermissionDenied(failure)) {
        // The create-only record refuses a rewrite: an earlier attempt that timed out on our side
        // may have reached the server after all.
        try {
            const bool exists = co_await sink_.exists(event.id).timeoutOrFail(kDeliveryTimeout);
            if (exists) {
                co_return true;
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    logger_.warning("Access event not delivered yet", errorText(failure));
    co_return false;
}

Task<void> DocumentAccessAuditService::Core::enqueue(PendingAccessEvent event) {
    auto turn = shared_.outboxLock().take(scheduler_);
    co_await turn.ready;
    try {
        auto queue = co_await outbox_.load();
        queue.push_back(std::move(event));
        co_await saveQueue(std::move(queue));
    } catch (const std::exception& error) {
        logger_.error("Access event could neither be sent nor queued", error);
    }
}

Task<void> DocumentAccessAuditService::Core::saveQueue(std::vector<PendingAccessEvent> events) {
    if (events.size() > kMaxQueuedEvents) {
        const std::size_t surplus = events.size() - kMaxQueuedEvents;
        logger_.error("Access-event queue full: dropping the " + std::to_string(surplus) +
                      " oldest undelivered event(s).");
        events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(surplus));
    }
    co_await outbox_.save(std::move(events));
}

Task<int> DocumentAccessAuditService::Core::flushChained() {
    const auto keepAlive = shared_from_this();
    // The chain: this run waits for the previous one and hands on when it ends, failed or not.
    auto turn = shared_.flushChain().take(scheduler_);
    co_await turn.ready;
    const int delivered = co_await flushNow();
    co_return delivered;
}

Task<int> DocumentAccessAuditService::Core::flushNow() {
    const auto uid = currentUserId();
    if (!uid) {
        co_return 0;
    }
    std::vector<PendingAccessEvent> loaded;
    try {
        loaded = co_await outbox_.load();
    } catch (const std::exception& error) {
        logger_.warning("Access-event queue could not be read", error);
        co_return 0;
    }
    if (loaded.empty()) {
        co_return 0;
    }

    std::vector<PendingAccessEvent> kept;
    int delivered = 0;
    int droppedCount = 0;
    for (const auto& event : loaded) {
        if (event.actorId != *uid) {
            kept.push_back(event);  // waits until its own user is signed in
            continue;
        }
        const bool sent = co_await deliver(event);
        if (sent) {
            ++delivered;
            continue;
        }
        PendingAccessEvent again = event.retried();
        if (again.attempts < kMaxDeliveryAttempts) {
            kept.push_back(std::move(again));
        } else {
            ++droppedCount;
        }
    }
    if (droppedCount > 0) {
        logger_.error("Gave up on " + std::to_string(droppedCount) + " access event(s) after " +
                      std::to_string(kMaxDeliveryAttempts) + " attempts; the server refused them every time.");
    }

    // Events that record() queued while this run was delivering are kept behind the ones it
    // walked, so that this save never loses them.
    std::vector<PendingAccessEvent> next;
    {
        auto turn = shared_.outboxLock().take(scheduler_);
        co_await turn.ready;
        const auto current = co_await outbox_.load();
        std::set<std::string> walked;
        for (const auto& event : loaded) {
            walked.insert(event.id);
        }
        next = std::move(kept);
        for (const auto& event : current) {
            if (!walked.contains(event.id)) {
                next.push_back(event);
            }
        }
        co_await saveQueue(next);
    }

    const bool ownLeft =
        std::any_of(next.begin(), next.end(), [&](const PendingAccessEvent& event) { return event.actorId == *uid; });
    if (ownLeft) {
        scheduleFlush();
    } else {
        shared_.backOffStep = 0;
    }
    co_return delivered;
}

void DocumentAccessAuditService::Core::scheduleFlush() {
    if (shared_.retryTimerPending) {
        return;
    }
    shared_.retryTimerPending = true;
    const int step = std::clamp(shared_.backOffStep, 0, DocumentAccessAuditSharedState::kMaxBackOffStep);
    const Scheduler::Duration delay = std::clamp<Scheduler::Duration>(kFirstRetryDelay * (1 << step),
                                                                      kFirstRetryDelay, kMaxRetryDelay);
    shared_.backOffStep = std::min(step + 1, DocumentAccessAuditSharedState::kMaxBackOffStep);
    std::weak_ptr<Core> weak = weak_from_this();
    DocumentAccessAuditSharedState* shared = &shared_;
    scheduler_.postDelayed(delay, [weak, shared] {
        shared->retryTimerPending = false;
        if (const auto core = weak.lock()) {
            core->flushPending();
        }
    });
}

Task<std::vector<DocumentAccessAuditRecord>> DocumentAccessAuditService::Core::listEvents(
    std::optional<std::string> documentId, int limit, std::optional<std::string> orgId) {
    const auto keepAlive = shared_from_this();
    const auto uid = currentUserId();
    if (!uid) {
        co_return std::vector<DocumentAccessAuditRecord>{};
    }
    std::exception_ptr failure;
    try {
        const std::string document = documentId ? std::string(trimWhiteSpace(*documentId)) : std::string();
        const std::string org = orgId ? std::string(trimWhiteSpace(*orgId)) : std::string();
        cloud::CloudQuery query = cloud::CloudQuery::collection(AccessEventSink::events());
        if (!document.empty()) {
            query = query.where("documentId", cloud::FilterOp::equal, document);
        } else if (!org.empty()) {
            query = query.where("orgId", cloud::FilterOp::equal, org);
        } else {
            query = query.where("actorId", cloud::FilterOp::equal, *uid);
        }
        query = query.orderBy("timestamp", cloud::Direction::descending).limit(limit);
        const cloud::CloudQuerySnapshot snapshot = co_await database_.getQuery(query);
        std::vector<DocumentAccessAuditRecord> records;
        records.reserve(snapshot.documents.size());
        const DocumentDateTime now = clock_.now();
        for (const auto& stored : snapshot.documents) {
            records.push_back(DocumentAccessAuditRecord::fromFirestore(stored, now));
        }
        co_return records;
    } catch (...) {
        failure = std::current_exception();
    }
    logger_.error("Document access audit query failed", errorText(failure));
    throw DocumentAccessAuditUnavailable();
}

DocumentAccessAuditService::DocumentAccessAuditService(Scheduler& scheduler, cloud::AuthPort& auth,
                                                       cloud::DocumentDatabase& database,
                                                       PreferencesStore& preferences,
                                                       DocumentAccessAuditServices services)
    : core_(std::make_shared<Core>(scheduler, auth, database, preferences, services)) {}

DocumentAccessAuditService::~DocumentAccessAuditService() = default;

Future<void> DocumentAccessAuditService::record(DocumentAccessAction action, std::string documentId,
                                                std::optional<cloud::CloudMap> details,
                                                std::optional<std::string> orgId) {
    return core_->record(action, std::move(documentId), std::move(details), std::move(orgId))
        .start(core_->scheduler());
}

Future<int> DocumentAccessAuditService::flushPending() { return core_->flushPending(); }

Future<std::vector<DocumentAccessAuditRecord>> DocumentAccessAuditService::listEvents(
    std::optional<std::string> documentId, int limit, std::optional<std::string> orgId) {
    return core_->listEvents(std::move(documentId), limit, std::move(orgId)).start(core_->scheduler());
}

std::string DocumentAccessAuditService::exportJson(const std::vector<DocumentAccessAuditRecord>& records,
                                                   WallClock::TimePoint now, const LocalTimeZone& zone) {
    return accessAuditJson(records, now, zone);
}

std::string DocumentAccessAuditService::exportJson(const std::vector<DocumentAccessAuditRecord>& records) {
    return accessAuditJson(records, SystemWallClock().now(), SystemLocalTimeZone());
}

std::string DocumentAccessAuditService::exportCsv(const std::vector<DocumentAccessAuditRecord>& records,
                                                  const LocalTimeZone& zone) {
    return accessAuditCsv(records, zone);
}

std::string DocumentAccessAuditService::exportCsv(const std::vector<DocumentAccessAuditRecord>& records) {
    return accessAuditCsv(records, SystemLocalTimeZone());
}

}  // namespace quorvel::documents
