#include "cloud_local/storage/storage_failures.h"

#include <string>
#include <utility>

#include "cloud/cloud_error_codes.h"

namespace quorvel::cloud_local::storage_failures {

namespace {

cloud::StorageFailure make(std::string_view code, std::string message) {
    return cloud::StorageFailure(std::string(code), std::move(message));
}

}  // namespace

cloud::StorageFailure objectNotFound(std::string_view path) {
    return make(cloud::codes::kObjectNotFound, "Object '" + std::string(path) + "' does not exist.");
}

cloud::StorageFailure unauthorized(std::string_view path) {
    return make(cloud::codes::kUnauthorized,
                "User does not have permission to access '" + std::string(path) + "'.");
}

cloud::StorageFailure unauthenticated() {
    return make(cloud::codes::kUnauthenticated,
                "User is not authenticated, please authenticate using Firebase Authentication and try again.");
}

cloud::StorageFailure canceled() { return make(cloud::codes::kCanceled, "User canceled the upload/download."); }

cloud::StorageFailure retryLimitExceeded() {
    return make(cloud::codes::kRetryLimitExceeded, "Max retry time for operation exceeded, please try again.");
}

cloud::StorageFailure unknown() {
    return make(cloud::codes::kStorageUnknown,
                "An unknown error occurred, please check the error payload for server response.");
}

cloud::StorageFailure bufferExceeded() {
    return make(cloud::codes::kStorageUnknown, "the maximum allowed buffer size was exceeded.");
}

cloud::StorageFailure invalidArgument(std::string message) {
    return make(cloud::codes::kInvalidArgument, std::move(message));
}

}  // namespace quorvel::cloud_local::storage_failures
