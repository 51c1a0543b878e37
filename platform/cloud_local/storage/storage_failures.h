#pragma once

#include <string_view>

#include "cloud/backend_failure.h"

// The failures of file storage with the codes and texts the hosted service's client reports, so
// that code matching on either works against this backend too.
namespace quorvel::cloud_local::storage_failures {

cloud::StorageFailure objectNotFound(std::string_view path);
cloud::StorageFailure unauthorized(std::string_view path);
cloud::StorageFailure unauthenticated();
cloud::StorageFailure canceled();
cloud::StorageFailure retryLimitExceeded();
// Anything else that went wrong (an unreadable file, a broken blob).
cloud::StorageFailure unknown();
// getBytes of an object larger than the caller's limit.
cloud::StorageFailure bufferExceeded();
// A call the client refuses before it reaches the server: a malformed path, maxResults out of range.
cloud::StorageFailure invalidArgument(std::string message);

}  // namespace quorvel::cloud_local::storage_failures
