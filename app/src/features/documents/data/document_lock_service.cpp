#include "features/documents/data/document_lock_service.h"

#include <memory>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "core/async/async_errors.h"
#include "features/documents/data/document_access_audit_service.h"

namespace quorvel::documents {

namespace {

constexpr const char* kHolderField = "checkedOutBy";
constexpr const char* kNameField = "checkedOutByName";
constexpr const char* kEmailField = "checkedOutByEmail";
constexpr const char* kTimeField = "checkedOutAt";

cloud::FieldPath fieldPath(const char* name) { return cloud::FieldPath({name}); }

std::optional<std::string> textField(const cloud::CloudDocumentSnapshot& snapshot, const char* name) {
    const cloud::CloudValue* value = snapshot.field(fieldPath(name));
    const std::string* text = value == nullptr ? nullptr : value->tryAs<std::string>();
    return text == nullptr ? std::nullopt : std::optional<std::string>(*text);
}

cloud::FieldUpdates clearedLock() {
    return {{fieldPath(kHolderField), cloud::FieldValue::deleteField()},
            {fieldPath(kNameField), cloud::FieldValue::deleteField()},
            {fieldPath(kEmailField), cloud::FieldValue::deleteField()},
            {fieldPath(kTimeField), cloud::FieldValue::deleteField()}};
}

// Time-outs and lost connections become CheckoutUnavailableException; everything else passes.
void rethrowLockFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TimeoutException&) {
        throw CheckoutUnavailableException();
    } catch (const cloud::DatabaseFailure& failure) {
        if (failure.code() == cloud::codes::kUnavailable || failure.code() == cloud::codes::kDeadlineExceeded) {
            throw CheckoutUnavailableException();
        }
        throw;
    }
}

}  // namespace

DocumentCheckoutService::DocumentCheckoutService(Scheduler& scheduler, cloud::DocumentDatabase& database,
                                                 cloud::AuthPort& auth, DocumentCheckoutServices services)
    : scheduler_(scheduler), database_(database), auth_(auth), services_(std::move(services)) {}

std::optional<std::string> DocumentCheckoutService::currentUserUid() const {
    const auto user = auth_.currentUser();
    return user ? std::optional<std::string>(user->uid) : std::nullopt;
}

Future<void> DocumentCheckoutService::runLockTransaction(const std::string& documentId, Body body) {
    const cloud::DocumentReference reference(std::string(kCollection) + "/" + documentId);
    auto shared = std::make_shared<Body>(std::move(body));
    Future<void> transaction;
    try {
        transaction = database_.runTransaction([reference, shared](std::shared_ptr<cloud::Transaction> tx) {
            return tx->get(reference).then([tx, shared](const cloud::CloudDocumentSnapshot& snapshot) {
                if (!snapshot.exists) {
                    throw CheckoutRefusedException(kCheckoutRecordMissingMessage);
                }
                (*shared)(*tx, snapshot);
            });
        });
    } catch (...) {
        return makeFailedFuture<void>(scheduler_, std::current_exception());
    }
    return transaction.timeoutOrFail(kLockTimeout).recover([](std::exception_ptr error) { rethrowLockFailure(error); });
}

Future<void> DocumentCheckoutService::record(const std::string& documentId, const std::string& state) {
    if (services_.audit == nullptr) {
        return makeReadyFuture(scheduler_);
    }
    auto diagnostics = services_.diagnostics;
    auto noted = [diagnostics, documentId](const std::string& error) {
        if (diagnostics) {
            diagnostics("Check-out change not recorded for " + documentId + ": " + error);
        }
    };
    try {
        return services_.audit
            ->record(DocumentAccessAction::edit, documentId, cloud::CloudMap{{"field", "checkout"}, {"state", state}})
            .recover([noted](std::exception_ptr error) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& failure) {
                    noted(failure.what());
                } catch (...) {
                    noted("unknown error");
                }
            });
    } catch (const std::exception& failure) {
        noted(failure.what());
        return makeReadyFuture(scheduler_);
    }
}

Future<void> DocumentCheckoutService::checkOut(const std::string& documentId) {
    const auto user = auth_.currentUser();
    if (!user) {
        return makeFailedFuture<void>(scheduler_, CheckoutRefusedException(kCheckoutSignedOutMessage));
    }
    auto holderChanged = std::make_shared<bool>(false);
    const std::string uid = user->uid;
    const cloud::CloudValue name = user->displayName ? cloud::CloudValue(*user->displayName) : cloud::CloudValue();
    auto body = [uid, name, holderChanged](cloud::Transaction& tx, const cloud::CloudDocumentSnapshot& snapshot) {
        const auto holder = textField(snapshot, kHolderField);
        if (holder && *holder != uid) {
            throw CheckoutConflictException(textField(snapshot, kEmailField), textField(snapshot, kNameField));
        }
        *holderChanged = !holder;
        tx.update(snapshot.reference, {{fieldPath(kHolderField), uid},
                                       {fieldPath(kNameField), name},
                                       {fieldPath(kEmailField), cloud::FieldValue::deleteField()},
                                       {fieldPath(kTimeField), cloud::FieldValue::serverTimestamp()}});
    };
    return runLockTransaction(documentId, body).then([this, documentId, holderChanged]() {
        return *holderChanged ? record(documentId, "out") : makeReadyFuture(scheduler_);
    });
}

Future<void> DocumentCheckoutService::checkIn(const std::string& documentId) {
    const auto uid = currentUserUid();
    if (!uid) {
        return makeReadyFuture(scheduler_);
    }
    auto released = std::make_shared<bool>(false);
    auto body = [uid = *uid, released](cloud::Transaction& tx, const cloud::CloudDocumentSnapshot& snapshot) {
        *released = textField(snapshot, kHolderField) == uid;
        if (*released) {
            tx.update(snapshot.reference, clearedLock());
        }
    };
    return runLockTransaction(documentId, body).then([this, documentId, released]() {
        return *released ? record(documentId, "in") : makeReadyFuture(scheduler_);
    });
}

Future<void> DocumentCheckoutService::breakLock(const std::string& documentId) {
    const auto uid = currentUserUid();
    if (!uid) {
        return makeFailedFuture<void>(scheduler_, CheckoutRefusedException(kCheckoutSignedOutMessage));
    }
    auto brokeOther = std::make_shared<bool>(false);
    auto body = [uid = *uid, brokeOther](cloud::Transaction& tx, const cloud::CloudDocumentSnapshot& snapshot) {
        *brokeOther = false;
        if (snapshot.data.empty()) {
            throw CheckoutRefusedException(kCheckoutRecordMissingMessage);
        }
        if (textField(snapshot, "userId") != uid) {
            throw CheckoutRefusedException(kCheckoutNotOwnerMessage);
        }
        const cloud::CloudValue* holder = snapshot.field(fieldPath(kHolderField));
        if (holder == nullptr || holder->isNull()) {
            return;
        }
        const std::string* holderId = holder->tryAs<std::string>();
        *brokeOther = holderId == nullptr || *holderId != uid;
        tx.update(snapshot.reference, clearedLock());
    };
    return runLockTransaction(documentId, body).then([this, documentId, brokeOther]() {
        return *brokeOther ? record(documentId, "broken") : makeReadyFuture(scheduler_);
    });
}

Stream<std::optional<CheckoutStatus>> DocumentCheckoutService::watchCheckoutStatus(const std::string& documentId) {
    const cloud::DocumentReference reference(std::string(kCollection) + "/" + documentId);
    return database_.snapshots(reference).map(
        [](const cloud::CloudDocumentSnapshot& snapshot) -> std::optional<CheckoutStatus> {
            if (!snapshot.exists) {
                return std::nullopt;
            }
            const auto holder = textField(snapshot, kHolderField);
            if (!holder) {
                return std::nullopt;
            }
            return CheckoutStatus{*holder, textField(snapshot, kNameField), textField(snapshot, kEmailField)};
        });
}

}  // namespace quorvel::documents
