#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "cloud_local/auth/account_store.h"
#include "cloud_local/auth/id_token_service.h"
#include "cloud_local/auth/local_auth_service.h"
#include "cloud_local/auth/password_hasher.h"
#include "cloud_local/auth/token_key.h"
#include "cloud_local/core/data_folder.h"
#include "cloud_local/core/sqlite_database.h"
#include "cloud_local/database/server_database.h"
#include "cloud_local/functions/callable_registry.h"
#include "cloud_local/rules/security_rules.h"
#include "cloud_local/rules/storage_rules.h"
#include "cloud_local/storage/blob_store.h"
#include "cloud_local/storage/download_server.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud_local {

class LocalCloudClient;

struct LocalCloudServerOptions {
    // The bucket named in storage metadata and download addresses.
    static constexpr const char* kDefaultBucket = "quorvel-local.appspot.com";

    ScryptParameters passwordCost = ScryptParameters::production();
    std::string bucket = kDefaultBucket;
    // Serves download addresses over loopback HTTP; needs a data folder on disk.
    bool serveDownloads = true;
    // Signs ID tokens with this key instead of the data folder's key file (tests).
    std::optional<TokenKey> tokenKey;
    // Where blobs go when the data folder is in memory (tests); ignored otherwise.
    std::filesystem::path blobFolder;
    // The server's rules; the library's rules when null.
    std::unique_ptr<SecurityRules> rules;
    std::unique_ptr<StorageRules> storageRules;
    LocalAuthSettings authSettings;
};

// The embedded backend's server side for one data folder: the SQLite database, accounts and
// token signing, the document database with its rules and listeners, blob storage with its
// download server, and the registry of callable functions. Clients (connect()) are the device
// sessions that talk to it; several may be connected at once, each signed in as its own user.
//
// Single-threaded (the scheduler's thread) but for the download server's own thread. The
// scheduler and clock outlive the server; the server outlives its clients.
class LocalCloudServer {
public:
    // Creates the data folder when missing. Throws SqliteError, TokenKeyError or
    // std::filesystem::filesystem_error when it cannot be opened.
    LocalCloudServer(DataFolder folder, Scheduler& scheduler, WallClock& clock, LocalCloudServerOptions options = {});
    ~LocalCloudServer();
    LocalCloudServer(const LocalCloudServer&) = delete;
    LocalCloudServer& operator=(const LocalCloudServer&) = delete;

    // A client whose session is kept under `clientName` in the database, so that a client of
    // the same name signs in again after a restart.
    std::unique_ptr<LocalCloudClient> connect(const std::string& clientName);

    const DataFolder& folder() const { return folder_; }
    const std::string& bucket() const { return options_.bucket; }
    Scheduler& scheduler() { return scheduler_; }
    WallClock& clock() { return clock_; }
    SqliteDatabase& sqlite() { return *db_; }
    ServerDatabase& documents() { return *documents_; }
    AccountStore& accounts() { return *accounts_; }
    const PasswordHasher& hasher() const { return hasher_; }
    const IdTokenService& tokens() const { return *tokens_; }
    BlobStore& blobs() { return *blobs_; }
    CallableRegistry& callables() { return callables_; }
    const StorageRules& storageRules() const { return *storageRules_; }
    const LocalAuthSettings& authSettings() const { return options_.authSettings; }
    // "http://127.0.0.1:<port>", or empty when downloads are not served.
    std::string downloadBaseUrl() const;

private:
    DataFolder folder_;
    Scheduler& scheduler_;
    WallClock& clock_;
    LocalCloudServerOptions options_;
    std::unique_ptr<SqliteDatabase> db_;
    PasswordHasher hasher_;
    std::unique_ptr<AccountStore> accounts_;
    std::unique_ptr<IdTokenService> tokens_;
    std::unique_ptr<SecurityRules> rules_;
    std::unique_ptr<StorageRules> storageRules_;
    std::unique_ptr<ServerDatabase> documents_;
    std::unique_ptr<BlobStore> blobs_;
    std::unique_ptr<DownloadServer> downloads_;
    CallableRegistry callables_;
};

}  // namespace quorvel::cloud_local
