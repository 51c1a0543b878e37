#pragma once

#include <memory>
#include <string>

#include "cloud/remote_config.h"
#include "cloud_local/auth/local_auth_service.h"
#include "cloud_local/auth/session_store.h"
#include "cloud_local/core/reachability.h"
#include "cloud_local/database/local_document_database.h"
#include "cloud_local/functions/local_callables.h"
#include "cloud_local/storage/local_storage.h"
#include "core/async/subscription.h"

namespace quorvel::cloud_local {

class LocalCloudServer;

// One device session against the embedded server: its own sign-in, network switch, document
// cache, storage and function ports. Every port acts as the client's signed-in user.
class LocalCloudClient {
public:
    // Made by LocalCloudServer::connect(); the server outlives the client.
    LocalCloudClient(LocalCloudServer& server, std::unique_ptr<SessionStore> sessions);
    ~LocalCloudClient();
    LocalCloudClient(const LocalCloudClient&) = delete;
    LocalCloudClient& operator=(const LocalCloudClient&) = delete;

    // Cuts the client off from the server (every call fails as offline) and back.
    Reachability& reachability() { return reachability_; }
    LocalAuthService& auth() { return *auth_; }
    LocalDocumentDatabase& database() { return *database_; }
    LocalStorage& storage() { return *storage_; }
    LocalCallables& functions() { return *functions_; }
    // Defaults set by the app, local overrides from the data folder's "remote_config.json".
    cloud::RemoteConfig& remoteConfig() { return remoteConfig_; }

private:
    Reachability reachability_;
    std::unique_ptr<SessionStore> sessions_;
    std::unique_ptr<LocalAuthService> auth_;
    std::unique_ptr<LocalDocumentDatabase> database_;
    std::unique_ptr<LocalStorage> storage_;
    std::unique_ptr<LocalCallables> functions_;
    cloud::RemoteConfig remoteConfig_;
    // Keeps the database's listeners and cache in step with who is signed in.
    Subscription authChanges_;
};

}  // namespace quorvel::cloud_local
