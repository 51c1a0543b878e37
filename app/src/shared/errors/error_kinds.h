#pragma once

#include <exception>
#include <optional>

namespace quorvel {

// The categories of C++ errors that the user messages and failure codes tell apart.
//
// Internal faults (a programming error, never the user's doing):
//   std::logic_error and everything derived from it (invalid state, invalid argument,
//   domain, length, out of range, std::future_error, BrokenPromise), the arithmetic
//   std::range_error, std::overflow_error and std::underflow_error (integer division by
//   zero included), and the failed casts and accesses of the standard library
//   (std::bad_variant_access, std::bad_any_cast, std::bad_optional_access,
//   std::bad_function_call, std::bad_cast, std::bad_typeid, std::bad_weak_ptr), plus the JSON
//   library's type, iterator and range errors. The system's own faults derive from
//   std::logic_error.
// Format (parse) errors: quorvel::FormatException (ZipFormatException included), the JSON
//   library's parse errors and the channel codec's CodecException. The system's own parse
//   errors derive from FormatException.
// Time-outs: quorvel::TimeoutException.
// Out of memory: std::bad_alloc (std::bad_array_new_length included).
// File-system errors: std::filesystem::filesystem_error and any std::system_error whose
//   code is of the generic or the system category; the code's value is the operating
//   system's error code.

bool isInternalFault(const std::exception& error);
bool isFormatError(const std::exception& error);
bool isTimeout(const std::exception& error);
bool isOutOfMemory(const std::exception& error);

enum class FileSystemProblem {
    accessDenied,
    notFound,
    alreadyExists,
    other,
};

struct FileSystemErrorInfo {
    FileSystemProblem problem = FileSystemProblem::other;
    int osErrorCode = 0;
};

// Nothing when the error is not a file-system error.
std::optional<FileSystemErrorInfo> fileSystemErrorOf(const std::exception& error);

}  // namespace quorvel
