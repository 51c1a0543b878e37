#include "features/documents/data/document_lock_errors.h"

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "core/async/async_errors.h"

namespace quorvel::documents {

namespace {

std::string conflictText(const std::optional<std::string>& email, const std::optional<std::string>& name) {
    std::string text(kCheckoutConflictPrefix);
    text += name ? *name : email ? *email : std::string(kCheckoutUnknownHolder);
    return text;
}

}  // namespace

CheckoutConflictException::CheckoutConflictException(std::optional<std::string> holderEmail,
                                                     std::optional<std::string> holderName)
    : std::runtime_error(conflictText(holderEmail, holderName)),
      holderEmail_(std::move(holderEmail)),
      holderName_(std::move(holderName)) {}

CheckoutUnavailableException::CheckoutUnavailableException()
    : std::runtime_error(std::string(kCheckoutUnavailableMessage)) {}

CheckoutLockFailure classifyCheckoutLockError(const std::exception_ptr& error, bool online) {
    namespace codes = cloud::codes;
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const cloud::DatabaseFailure& failure) {
        const std::string& code = failure.code();
        if (code == codes::kUnavailable || code == codes::kDeadlineExceeded) {
            return CheckoutLockFailure::offline;
        }
        if (code == codes::kPermissionDenied || code == codes::kUnauthenticated || code == codes::kNotFound) {
            return CheckoutLockFailure::refused;
        }
    } catch (const TimeoutException&) {
        return CheckoutLockFailure::offline;
    } catch (const CheckoutUnavailableException&) {
        return CheckoutLockFailure::offline;
    } catch (...) {
    }
    return online ? CheckoutLockFailure::unknown : CheckoutLockFailure::offline;
}

}  // namespace quorvel::documents
