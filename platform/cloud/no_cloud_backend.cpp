#include "cloud/cloud_backend.h"

#include "cloud/backend_failure.h"

namespace quorvel::cloud {
namespace {

BackendFailure noBackend() {
    return BackendFailure(std::string(kCoreService), "no-app", "no backend configured");
}

}  // namespace

Future<void> NoCloudBackend::initialize() {
    return makeFailedFuture<void>(scheduler_, noBackend());
}

Future<void> NoCloudBackend::configure(bool /*persistenceEnabled*/) {
    return makeFailedFuture<void>(scheduler_, noBackend());
}

}  // namespace quorvel::cloud
