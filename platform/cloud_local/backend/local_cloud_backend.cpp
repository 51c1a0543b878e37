#include "cloud_local/backend/local_cloud_backend.h"

#include <exception>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"

namespace quorvel::cloud_local {

LocalCloudBackend::LocalCloudBackend(DataFolder folder, Scheduler& scheduler, WallClock& clock,
                                     LocalCloudServerOptions options)
    : folder_(std::move(folder)), scheduler_(scheduler), clock_(clock), options_(std::move(options)) {}

// The client goes before the server it talks to.
LocalCloudBackend::~LocalCloudBackend() { client_.reset(); }

Future<void> LocalCloudBackend::initialize() {
    const std::string core(cloud::kCoreService);
    if (initializing_) {
        return makeFailedFuture<void>(
            scheduler_, cloud::BackendFailure(core, "duplicate-app", "The default app already exists."));
    }
    initializing_ = true;
    try {
        server_ = std::make_unique<LocalCloudServer>(folder_, scheduler_, clock_, std::move(options_));
        client_ = server_->connect(kAppClientName);
    } catch (const std::exception& error) {
        client_.reset();
        server_.reset();
        return makeFailedFuture<void>(scheduler_,
                                      cloud::BackendFailure(core, std::string(cloud::codes::kUnknown), error.what()));
    }
    return makeReadyFuture(scheduler_);
}

Future<void> LocalCloudBackend::configure(bool /*persistenceEnabled*/) {
    if (!server_) {
        return makeFailedFuture<void>(
            scheduler_, cloud::BackendFailure(std::string(cloud::kCoreService), "no-app", "No app has been created."));
    }
    return makeReadyFuture(scheduler_);
}

}  // namespace quorvel::cloud_local
