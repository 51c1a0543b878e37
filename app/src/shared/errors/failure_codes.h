#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace quorvel {

class AppLocalizations;

// Short texts that stand for a failure where the error object cannot travel (a background
// worker hands its failure to the UI): "fs:" and the operating system's error code in decimal,
// "timeout", "format", "memory", "cancelled" and "unknown".
inline constexpr std::string_view kFileSystemFailurePrefix = "fs:";
inline constexpr std::string_view kTimeoutFailure = "timeout";
inline constexpr std::string_view kFormatFailure = "format";
inline constexpr std::string_view kMemoryFailure = "memory";
inline constexpr std::string_view kCancelledFailure = "cancelled";
inline constexpr std::string_view kUnknownFailure = "unknown";

// The failure code of an error: access denied "fs:13", a missing path "fs:2", any other
// file-system error "fs:" and its code, a time-out "timeout", a parse error "format", running
// out of memory "memory", anything else (no error included) "unknown".
std::string failureCodeFor(const std::exception_ptr& error);
std::string failureCodeFor(const std::exception& error);

// The sentence for a failure code, in the given catalog or the current one. The "fs:" codes
// are read with the error codes of both operating-system families: 1, 13, 30 (POSIX) and 5
// (Windows) are refusals; 2 and 3 missing files and paths; 16 (POSIX busy), 32 and 33
// (Windows sharing and lock violations) a file in use; 28 (POSIX) and 39, 112 (Windows) a
// full disk; any other number, or no number, a file that could not be opened.
std::string userMessageForFailureCode(std::string_view code, const AppLocalizations* l10n = nullptr);

}  // namespace quorvel
