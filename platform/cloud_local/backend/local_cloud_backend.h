#pragma once

#include <memory>

#include "cloud/cloud_backend.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "cloud_local/backend/local_cloud_server.h"

namespace quorvel::cloud_local {

// The application's cloud backend: the embedded server over the user's data folder and the
// one client the application signs in with. initialize() opens both; the ports are reachable
// through client() from then on.
class LocalCloudBackend final : public cloud::CloudBackend {
public:
    // The application's client keeps its session under this name.
    static constexpr const char* kAppClientName = "app";

    LocalCloudBackend(DataFolder folder, Scheduler& scheduler, WallClock& clock, LocalCloudServerOptions options = {});
    ~LocalCloudBackend() override;

    // Fails with BackendFailure "[core/duplicate-app]" when called again, and with
    // "[core/unknown] <reason>" when the data folder cannot be opened.
    Future<void> initialize() override;
    // The embedded database always keeps its data on disk; the flag only matters to a hosted
    // client's cache. Fails "[core/no-app]" before initialize().
    Future<void> configure(bool persistenceEnabled) override;

    // Null until initialize() succeeded.
    LocalCloudServer* server() { return server_.get(); }
    LocalCloudClient* client() { return client_.get(); }

private:
    DataFolder folder_;
    Scheduler& scheduler_;
    WallClock& clock_;
    LocalCloudServerOptions options_;
    bool initializing_ = false;
    std::unique_ptr<LocalCloudServer> server_;
    std::unique_ptr<LocalCloudClient> client_;
};

}  // namespace quorvel::cloud_local
