#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "cloud/auth_port.h"
#include "cloud/document_database.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "features/documents/data/document_lock_errors.h"

namespace quorvel::documents {

class DocumentAccessAuditService;

// Collaborators of DocumentCheckoutService beyond its ports; all borrowed, all optional.
struct DocumentCheckoutServices {
    // Where changes of holder are recorded; none: not recorded.
    DocumentAccessAuditService* audit = nullptr;
    // Debug diagnostics (an audit record that could not be made); none: dropped.
    std::function<void(const std::string&)> diagnostics;
};

// Check-out locks of library documents: the four lock fields of a record in "documents"
// ("checkedOutBy", "checkedOutByName", "checkedOutByEmail", "checkedOutAt"), changed only in
// database transactions so that two users can never both win. Each change of holder is recorded
// as an `edit` access event with {"field": "checkout", "state": "out" | "in" | "broken"}.
// Use on the scheduler's thread; the service must outlive its operations.
class DocumentCheckoutService {
public:
    static constexpr std::string_view kCollection = "documents";
    // A lock transaction that has not finished by then fails with CheckoutUnavailableException
    // (it may still complete on the database later).
    static constexpr Scheduler::Duration kLockTimeout = std::chrono::seconds(12);

    DocumentCheckoutService(Scheduler& scheduler, cloud::DocumentDatabase& database, cloud::AuthPort& auth,
                            DocumentCheckoutServices services = {});

    // Takes the lock for the signed-in user (renewing "checkedOutAt" when they hold it already).
    // Fails with CheckoutRefusedException (signed out, record missing), CheckoutConflictException
    // (another holder), CheckoutUnavailableException or the database's own failure.
    Future<void> checkOut(const std::string& documentId);
    // Releases the signed-in user's lock; nothing (and no error) when signed out, not checked out
    // or held by somebody else.
    Future<void> checkIn(const std::string& documentId);
    // The owner clears the lock, whoever holds it. Fails with CheckoutRefusedException (signed
    // out, record missing, not the owner), CheckoutUnavailableException or the database's failure.
    Future<void> breakLock(const std::string& documentId);

    // The lock as it changes: none while the record is missing or not checked out. Database
    // errors reach the listener.
    Stream<std::optional<CheckoutStatus>> watchCheckoutStatus(const std::string& documentId);

    std::optional<std::string> currentUserUid() const;

private:
    using Body = std::function<void(cloud::Transaction&, const cloud::CloudDocumentSnapshot&)>;

    // Runs `body` on the record read in a transaction, within kLockTimeout.
    Future<void> runLockTransaction(const std::string& documentId, Body body);
    Future<void> record(const std::string& documentId, const std::string& state);

    Scheduler& scheduler_;
    cloud::DocumentDatabase& database_;
    cloud::AuthPort& auth_;
    DocumentCheckoutServices services_;
};

}  // namespace quorvel::documents
