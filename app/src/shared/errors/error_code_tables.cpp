#include "shared/errors/error_code_tables.h"

#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>

#include "l10n/app_localizations.h"
#include "shared/errors/error_text.h"
#include "shared/errors/failure_codes.h"
#include "shared/errors/server_sentences.h"

namespace quorvel {

namespace {

using CodeTable = std::unordered_map<std::string_view, std::string_view>;

const CodeTable& backendCodes() {
    static const CodeTable table = {
        {"permission-denied", "userErrPermissionDenied"},
        {"unauthorized", "userErrPermissionDenied"},
        {"unauthenticated", "userErrSignInAgain"},
        {"not-found", "userErrNoLongerAvailable"},
        {"already-exists", "userErrAlreadyExists"},
        {"resource-exhausted", "userErrServiceBusy"},
        {"quota-exceeded", "userErrServiceBusy"},
        {"deadline-exceeded", "userErrTimeout"},
        {"unavailable", "userErrServiceUnreachable"},
        {"network-request-failed", "userErrServiceUnreachable"},
        {"cancelled", "userErrCancelled"},
        {"no-app", "userErrOnlineServicesUnavailable"},
        {"not-initialized", "userErrOnlineServicesUnavailable"},
    };
    return table;
}

const CodeTable& authCodes() {
    static const CodeTable table = {
        {"wrong-password", "errorInvalidCredentials"},
        {"invalid-credential", "errorInvalidCredentials"},
        {"invalid-email", "errorInvalidCredentials"},
        {"missing-password", "errorInvalidCredentials"},
        {"invalid-login-credentials", "errorInvalidCredentials"},
        {"user-not-found", "errorUserNotFound"},
        {"email-already-in-use", "errorEmailAlreadyInUse"},
        {"credential-already-in-use", "errorEmailAlreadyInUse"},
        {"account-exists-with-different-credential", "userErrOtherSignInMethod"},
        {"weak-password", "errorWeakPassword"},
        {"too-many-requests", "userErrTooManyAttempts"},
        {"user-disabled", "userErrAccountDisabled"},
        {"requires-recent-login", "userErrSignInAgain"},
        {"user-token-expired", "userErrSignInAgain"},
        {"invalid-user-token", "userErrSignInAgain"},
        {"user-mismatch", "userErrSignInAgain"},
        {"invalid-phone-number", "userErrInvalidPhone"},
        {"missing-phone-number", "userErrInvalidPhone"},
        {"invalid-verification-code", "userErrWrongSmsCode"},
        {"missing-verification-code", "userErrWrongSmsCode"},
        {"invalid-verification-id", "userErrWrongSmsCode"},
        {"session-expired", "userErrSmsCodeExpired"},
        {"code-expired", "userErrSmsCodeExpired"},
        {"quota-exceeded", "userErrSmsQuota"},
        {"expired-action-code", "userErrLinkExpired"},
        {"invalid-action-code", "userErrLinkExpired"},
        {"popup-closed-by-user", "userErrCancelled"},
        {"cancelled-popup-request", "userErrCancelled"},
        {"web-context-canceled", "userErrCancelled"},
        {"web-context-cancelled", "userErrCancelled"},
        {"canceled", "userErrCancelled"},
        {"cancelled", "userErrCancelled"},
        {"operation-not-allowed", "userErrNotPossibleNow"},
        {"admin-restricted-operation", "userErrNotPossibleNow"},
    };
    return table;
}

const CodeTable& platformCodes() {
    static const CodeTable table = {
        {"camera-access-denied", "userErrCameraAccess"},
        {"photo-access-denied", "userErrPhotoAccess"},
        {"already-active", "userErrAlreadyInProgress"},
        {"multiple-request", "userErrAlreadyInProgress"},
    };
    return table;
}

// The server's message when the catalog knows it as a server sentence, else the sentence of
// `key`. An unknown server sentence is never shown.
std::string serverSentenceElse(std::string_view serverMessage, std::string_view key, const AppLocalizations& l10n) {
    const std::string cleaned = cleanErrorText(serverMessage);
    if (cleaned.empty() || isMachineText(cleaned)) {
        return l10n.text(key);
    }
    if (namesUninitialisedBackend(cleaned)) {
        return l10n.text("userErrOnlineServicesUnavailable");
    }
    if (auto known = knownServerSentence(cleaned, l10n)) {
        return *std::move(known);
    }
    return l10n.text(key);
}

bool isNetworkCause(const std::exception_ptr& cause) {
    if (!cause) {
        return false;
    }
    try {
        std::rethrow_exception(cause);
    } catch (const net::SocketException&) {
        return true;
    } catch (const net::TlsException&) {
        return true;
    } catch (const net::HttpException&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::string normaliseErrorCode(std::string_view code) {
    std::string normalised(code);
    for (char& c : normalised) {
        if (c == '_') {
            c = '-';
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return normalised;
}

std::string backendCodeMessage(std::string_view code, std::string_view serverMessage, const AppLocalizations& l10n) {
    const std::string normalised = normaliseErrorCode(code);
    const auto& table = backendCodes();
    if (const auto found = table.find(normalised); found != table.end()) {
        return l10n.text(found->second);
    }
    if (normalised == "failed-precondition") {
        return serverSentenceElse(serverMessage, "userErrNotPossibleNow", l10n);
    }
    if (normalised == "invalid-argument") {
        return serverSentenceElse(serverMessage, "userErrInvalidInput", l10n);
    }
    return serverSentenceElse(serverMessage, "userErrGeneric", l10n);
}

std::string authCodeMessage(std::string_view code, const AppLocalizations& l10n) {
    const auto& table = authCodes();
    if (const auto found = table.find(normaliseErrorCode(code)); found != table.end()) {
        return l10n.text(found->second);
    }
    return backendCodeMessage(code, {}, l10n);
}

std::string platformCodeMessage(std::string_view code, const AppLocalizations& l10n) {
    const auto& table = platformCodes();
    if (const auto found = table.find(normaliseErrorCode(code)); found != table.end()) {
        return l10n.text(found->second);
    }
    return backendCodeMessage(code, {}, l10n);
}

std::string fileSystemMessage(const FileSystemErrorInfo& error, const AppLocalizations& l10n) {
    switch (error.problem) {
    case FileSystemProblem::accessDenied:
        return l10n.text("userErrPermissionDenied");
    case FileSystemProblem::notFound:
        return l10n.text("userErrNoLongerAvailable");
    case FileSystemProblem::alreadyExists:
        return l10n.text("userErrAlreadyExists");
    case FileSystemProblem::other:
        break;
    }
    return userMessageForFailureCode("fs:" + std::to_string(error.osErrorCode), &l10n);
}

std::string httpFailureMessage(const net::HttpRequestFailure& failure, const AppLocalizations& l10n) {
    using net::HttpFailureKind;
    switch (failure.kind()) {
    case HttpFailureKind::connectionTimeout:
    case HttpFailureKind::sendTimeout:
    case HttpFailureKind::receiveTimeout:
        return l10n.text("userErrTimeout");
    case HttpFailureKind::badCertificate:
        return l10n.text("userErrServiceUnreachable");
    case HttpFailureKind::badResponse: {
        const int status = failure.statusCode().value_or(0);
        switch (status) {
        case 401:
            return l10n.text("userErrSignInAgain");
        case 403:
            return l10n.text("userErrPermissionDenied");
        case 404:
        case 410:
            return l10n.text("userErrNoLongerAvailable");
        case 408:
            return l10n.text("userErrTimeout");
        case 429:
            return l10n.text("userErrServiceBusy");
        default:
            return l10n.text(status >= 500 ? "userErrServiceUnreachable" : "userErrGeneric");
        }
    }
    case HttpFailureKind::cancel:
        return l10n.text("userErrCancelled");
    case HttpFailureKind::connectionError:
        return l10n.text("userErrNoConnection");
    case HttpFailureKind::unknown:
        break;
    }
    return l10n.text(isNetworkCause(failure.cause()) ? "userErrNoConnection" : "userErrGeneric");
}

}  // namespace quorvel
