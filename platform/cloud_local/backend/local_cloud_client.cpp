#include "cloud_local/backend/local_cloud_client.h"

#include <optional>
#include <utility>

#include "cloud_local/backend/local_cloud_server.h"
#include "cloud_local/functions/remote_config_overrides.h"

namespace quorvel::cloud_local {

namespace {

// Local remote config overrides live beside the database.
constexpr const char* kRemoteConfigOverridesName = "remote_config.json";

}  // namespace

LocalCloudClient::LocalCloudClient(LocalCloudServer& server, std::unique_ptr<SessionStore> sessions)
    : sessions_(std::move(sessions)) {
    Scheduler& scheduler = server.scheduler();
    auth_ = std::make_unique<LocalAuthService>(scheduler, server.clock(), server.accounts(), server.hasher(),
                                               server.tokens(), reachability_, *sessions_, server.authSettings());
    LocalAuthService* auth = auth_.get();
    const auto caller = [auth] { return auth->caller(); };
    database_ = std::make_unique<LocalDocumentDatabase>(server.documents(), caller, reachability_, scheduler);
    LocalDocumentDatabase* database = database_.get();
    authChanges_ = auth_->authStateChanges().listen(
        [database](const std::optional<cloud::AuthUser>&) { database->credentialsChanged(); });
    storage_ = std::make_unique<LocalStorage>(server.blobs(), server.storageRules(), caller, reachability_, scheduler,
                                              server.clock(), server.bucket(), server.downloadBaseUrl());
    const auto tokenSource = [auth, &scheduler]() -> Future<std::optional<std::string>> {
        if (!auth->currentUser()) {
            return makeReadyFuture(scheduler, std::optional<std::string>());
        }
        return auth->idToken().then([](const cloud::IdToken& token) { return std::optional<std::string>(token.token); });
    };
    functions_ = std::make_unique<LocalCallables>(server.callables(), server.tokens(), tokenSource, reachability_,
                                                  scheduler, server.clock());
    if (!server.folder().inMemory()) {
        RemoteConfigOverrides::apply(RemoteConfigOverrides::load(server.folder().root() / kRemoteConfigOverridesName),
                                     remoteConfig_);
    }
}

LocalCloudClient::~LocalCloudClient() { authChanges_.cancel(); }

}  // namespace quorvel::cloud_local
