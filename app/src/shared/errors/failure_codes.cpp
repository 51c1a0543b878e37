#include "shared/errors/failure_codes.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "l10n/app_localizations.h"
#include "shared/errors/error_kinds.h"
#include "shared/errors/error_text.h"

namespace quorvel {

namespace {

// An integer as the failure code writes it; 0 for anything else.
std::int64_t parseOsCode(std::string_view text) {
    const std::string trimmed = trimText(text);
    std::string_view digits = trimmed;
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return 0;
    }
    return value;
}

std::string_view fileSystemKey(std::int64_t osCode) {
    switch (osCode) {
    case 1:
    case 5:
    case 13:
    case 30:
        return "userErrPermissionDenied";
    case 2:
    case 3:
        return "userErrNoLongerAvailable";
    case 16:
    case 32:
    case 33:
        return "userErrFileInUse";
    case 28:
    case 39:
    case 112:
        return "userErrDiskFull";
    default:
        return "userErrFileUnopenable";
    }
}

}  // namespace

std::string failureCodeFor(const std::exception& error) {
    if (const auto fileSystem = fileSystemErrorOf(error)) {
        switch (fileSystem->problem) {
        case FileSystemProblem::accessDenied:
            return "fs:13";
        case FileSystemProblem::notFound:
            return "fs:2";
        case FileSystemProblem::alreadyExists:
        case FileSystemProblem::other:
            break;
        }
        return std::string(kFileSystemFailurePrefix) + std::to_string(fileSystem->osErrorCode);
    }
    if (isTimeout(error)) {
        return std::string(kTimeoutFailure);
    }
    if (isFormatError(error)) {
        return std::string(kFormatFailure);
    }
    if (isOutOfMemory(error)) {
        return std::string(kMemoryFailure);
    }
    return std::string(kUnknownFailure);
}

std::string failureCodeFor(const std::exception_ptr& error) {
    if (!error) {
        return std::string(kUnknownFailure);
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return failureCodeFor(e);
    } catch (...) {
        return std::string(kUnknownFailure);
    }
}

std::string userMessageForFailureCode(std::string_view code, const AppLocalizations* l10n) {
    const AppLocalizations& catalog = l10n != nullptr ? *l10n : currentAppLocalizations();
    if (code.starts_with(kFileSystemFailurePrefix)) {
        return catalog.text(fileSystemKey(parseOsCode(code.substr(kFileSystemFailurePrefix.size()))));
    }
    if (code == kTimeoutFailure) {
        return catalog.text("userErrTimeout");
    }
    if (code == kFormatFailure) {
        return catalog.text("userErrFileUnreadable");
    }
    if (code == kMemoryFailure) {
        return catalog.text("userErrNothingChanged");
    }
    if (code == kCancelledFailure) {
        return catalog.text("userErrCancelled");
    }
    return catalog.text("userErrGeneric");
}

}  // namespace quorvel
