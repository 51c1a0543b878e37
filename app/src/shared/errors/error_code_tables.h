#pragma once

#include <string>
#include <string_view>

#include "cloud/net_errors.h"
#include "shared/errors/error_kinds.h"

namespace quorvel {

class AppLocalizations;

// The tables that turn codes of failures into catalog sentences.

// Every code table compares codes with each "_" read as "-", lower-case.
std::string normaliseErrorCode(std::string_view code);

// The backend's service codes ("permission-denied", "not-found"...). For the codes without a
// fixed sentence ("failed-precondition", "invalid-argument" and unknown codes) the server's
// message is used when it is a server sentence that the catalog knows; pass an empty message
// for "without a server sentence".
std::string backendCodeMessage(std::string_view code, std::string_view serverMessage, const AppLocalizations& l10n);

// The backend's authentication codes ("wrong-password", "user-disabled"...); unknown codes go
// to backendCodeMessage without a server sentence.
std::string authCodeMessage(std::string_view code, const AppLocalizations& l10n);

// The codes of failed platform channel calls ("camera-access-denied"...); unknown codes go to
// backendCodeMessage without a server sentence.
std::string platformCodeMessage(std::string_view code, const AppLocalizations& l10n);

// A file-system error: access denied, missing path and existing path by their problem, any
// other by the operating system's error code (the failure code table).
std::string fileSystemMessage(const FileSystemErrorInfo& error, const AppLocalizations& l10n);

// A failure of the request-level HTTP client, by its kind (and status for bad responses).
std::string httpFailureMessage(const net::HttpRequestFailure& failure, const AppLocalizations& l10n);

}  // namespace quorvel
