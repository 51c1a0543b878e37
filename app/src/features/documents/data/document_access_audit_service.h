#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cloud/auth_port.h"
#include "cloud/auto_id.h"
#include "cloud/cloud_value.h"
#include "cloud/document_database.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/preferences/preferences_store.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/data/document_access_audit_action.h"
#include "features/documents/data/document_access_audit_record.h"
#include "features/documents/data/document_access_audit_shared_state.h"

namespace quorvel {
class AppLogger;
}

namespace quorvel::documents {

// listEvents could not read the history.
class DocumentAccessAuditUnavailable : public std::runtime_error {
public:
    DocumentAccessAuditUnavailable();
};

// What a DocumentAccessAuditService works with besides its scheduler, ports and preferences.
// Every pointer is borrowed and must outlive the service; a null one takes the default named.
struct DocumentAccessAuditServices {
    // Event times (default: the system clock).
    const WallClock* clock = nullptr;
    // Warnings and errors (default: AppLogger::shared()).
    AppLogger* logger = nullptr;
    // The outbox lock, flush chain, retry flag and back-off step (default: the process-wide ones).
    DocumentAccessAuditSharedState* shared = nullptr;
    // Record ids (default: the system's secure random source).
    cloud::RandomSource* random = nullptr;
};

// The access history of library documents: every view, download, share, edit... becomes one
// create-only record in "document_access_events". An event that cannot be delivered at once waits
// in the outbox (the preference entry "quorvel_access_event_outbox_v1", at most 500 events) and is
// delivered later with exponential back-off (30 s doubling up to 1800 s); an event keeps its record
// id through every retry, so a retried delivery never makes a second record.
//
// Every instance of the process shares the outbox entry and, through the shared state, the flush
// chain, retry timer and back-off step. Use on the scheduler's thread. The service may be
// destroyed while a retry timer is pending (the timer then just clears its flag); its running
// operations keep what they need alive.
class DocumentAccessAuditService {
public:
    // Record writes and the existence check time out after this.
    static constexpr Scheduler::Duration kDeliveryTimeout = std::chrono::seconds(15);
    static constexpr std::size_t kMaxQueuedEvents = 500;
    // An event that failed this many delivery attempts is given up.
    static constexpr int kMaxDeliveryAttempts = 25;
    static constexpr Scheduler::Duration kFirstRetryDelay = std::chrono::seconds(30);
    static constexpr Scheduler::Duration kMaxRetryDelay = std::chrono::seconds(1800);

    DocumentAccessAuditService(Scheduler& scheduler, cloud::AuthPort& auth, cloud::DocumentDatabase& database,
                               PreferencesStore& preferences, DocumentAccessAuditServices services = {});
    ~DocumentAccessAuditService();
    DocumentAccessAuditService(const DocumentAccessAuditService&) = delete;
    DocumentAccessAuditService& operator=(const DocumentAccessAuditService&) = delete;

    // Records one event of the signed-in user on `documentId` (stored as given). Completes when
    // the event was delivered or queued; never fails for delivery reasons. Signed out or a blank
    // document id: nothing is recorded.
    Future<void> record(DocumentAccessAction action, std::string documentId,
                        std::optional<cloud::CloudMap> details = std::nullopt,
                        std::optional<std::string> orgId = std::nullopt);

    // Delivers the queued events of the signed-in user; the number delivered. Runs one at a time
    // across the process.
    Future<int> flushPending();

    // The history, newest first: of one document (trimmed id) when given, else of an
    // organisation, else the signed-in user's own. Signed out: an empty list. Fails with
    // DocumentAccessAuditUnavailable (also for a limit below 1).
    Future<std::vector<DocumentAccessAuditRecord>> listEvents(std::optional<std::string> documentId, int limit,
                                                              std::optional<std::string> orgId = std::nullopt);

    // Exports for the audit screen. `now` is the export time; stored record times are written
    // as local times of `zone`.
    static std::string exportJson(const std::vector<DocumentAccessAuditRecord>& records, WallClock::TimePoint now,
                                  const LocalTimeZone& zone);
    static std::string exportJson(const std::vector<DocumentAccessAuditRecord>& records);
    static std::string exportCsv(const std::vector<DocumentAccessAuditRecord>& records, const LocalTimeZone& zone);
    static std::string exportCsv(const std::vector<DocumentAccessAuditRecord>& records);

private:
    class Core;
    std::shared_ptr<Core> core_;
};

}  // namespace quorvel::documents
