#include "cloud_local/backend/local_cloud_server.h"

#include <utility>

#include "cloud_local/auth/sqlite_session_store.h"
#include "cloud_local/backend/document_keys_function.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "cloud_local/backend/permanent_delete_function.h"
#include "cloud_local/backend/public_share_function.h"
#include "cloud_local/rules/library_rules.h"
#include "cloud_local/rules/library_storage_rules.h"

namespace quorvel::cloud_local {

namespace {

// How long a write waits for another process's lock; the document database retries a few
// times before it reports "unavailable", so a stuck writer elsewhere never hangs this one.
constexpr int kBusyTimeoutMs = 1000;

TokenKey tokenKeyFor(const DataFolder& folder, const std::optional<TokenKey>& given) {
    if (given) {
        return *given;
    }
    // An in-memory server has no key file; its tokens die with it.
    return folder.inMemory() ? TokenKey::generate() : TokenKey::loadOrCreate(folder.tokenKeyFile());
}

// Download addresses are stored by the app and fetched later, so the server listens on the
// same port from run to run when it can; the port in use is kept in the database.
constexpr const char* kDownloadPortKey = "download_port";

void createSettingsTable(SqliteDatabase& db) {
    db.exec("CREATE TABLE IF NOT EXISTS server_settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
}

std::uint16_t storedDownloadPort(SqliteDatabase& db) {
    createSettingsTable(db);
    auto select = db.prepare("SELECT value FROM server_settings WHERE key = ?");
    select.bind(1, std::string_view(kDownloadPortKey));
    if (!select.step()) {
        return 0;
    }
    try {
        const int port = std::stoi(select.columnText(0));
        return port > 0 && port <= 65535 ? static_cast<std::uint16_t>(port) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void storeDownloadPort(SqliteDatabase& db, std::uint16_t port) {
    db.prepare("INSERT INTO server_settings (key, value) VALUES (?, ?) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
        .bind(1, std::string_view(kDownloadPortKey))
        .bind(2, std::to_string(port))
        .run();
}

}  // namespace

LocalCloudServer::LocalCloudServer(DataFolder folder, Scheduler& scheduler, WallClock& clock,
                                   LocalCloudServerOptions options)
    : folder_(std::move(folder)),
      scheduler_(scheduler),
      clock_(clock),
      options_(std::move(options)),
      hasher_(options_.passwordCost) {
    folder_.create();
    db_ = std::make_unique<SqliteDatabase>(folder_.databaseFile(), SqliteOptions{.busyTimeoutMs = kBusyTimeoutMs});
    accounts_ = std::make_unique<AccountStore>(*db_);
    tokens_ = std::make_unique<IdTokenService>(*accounts_, clock_, tokenKeyFor(folder_, options_.tokenKey));
    rules_ = options_.rules ? std::move(options_.rules) : std::make_unique<LibraryRules>();
    storageRules_ = options_.storageRules ? std::move(options_.storageRules) : std::make_unique<LibraryStorageRules>();
    documents_ = std::make_unique<ServerDatabase>(*db_, *rules_, clock_, scheduler_);
    const std::filesystem::path blobFolder = folder_.inMemory() ? options_.blobFolder : folder_.blobFolder();
    blobs_ = std::make_unique<BlobStore>(*db_, blobFolder);
    DocumentKeysFunction::registerIn(callables_, *documents_, scheduler_);
    PermanentDeleteFunction::registerIn(callables_, *documents_, *blobs_, scheduler_);
    PublicShareFunction::registerIn(*this);
    if (options_.serveDownloads && !folder_.inMemory()) {
        DownloadServerOptions serverOptions;
        serverOptions.preferredPort = storedDownloadPort(*db_);
        downloads_ = std::make_unique<DownloadServer>(folder_.databaseFile(), blobFolder, serverOptions);
        downloads_->start();
        if (downloads_->port() != serverOptions.preferredPort) {
            storeDownloadPort(*db_, downloads_->port());
        }
    }
}

LocalCloudServer::~LocalCloudServer() {
    if (downloads_) {
        downloads_->stop();
    }
}

std::unique_ptr<LocalCloudClient> LocalCloudServer::connect(const std::string& clientName) {
    return std::make_unique<LocalCloudClient>(*this, std::make_unique<SqliteSessionStore>(*db_, clientName));
}

std::string LocalCloudServer::downloadBaseUrl() const { return downloads_ ? downloads_->baseUrl() : std::string(); }

}  // namespace quorvel::cloud_local
