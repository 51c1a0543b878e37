#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/auth_port.h"
#include "cloud/auto_id.h"
#include "cloud/document_database.h"
#include "core/async/scheduler.h"
#include "core/async/task.h"
#include "core/logging/app_logger.h"
#include "features/documents/data/folder_operations.h"
#include "shared/utils/debug_trace.h"

namespace quorvel::documents {

// The signed-in user's library folders in the cloud collection "folders", one record per folder
// with the owner in "userId". Ownership is not checked here: the database's rules refuse another
// user's folders.
//
// Every failure is logged as a warning "FolderRepository.<operation> failed" and comes back as the
// failure side with the sentence of userMessageFor. The live list hides its errors (offline, a
// record that cannot be read): it repeats the last list it gave and writes a debug line.
//
// Single-threaded: the scheduler's thread. The ports, scheduler, clock and logger outlive it.
class FolderRepository final : public FolderOperations {
public:
    static constexpr std::string_view kNotAuthenticated = "User not authenticated";
    static constexpr std::string_view kWatchErrorTrace = "watchFolders error (likely offline): ";

    FolderRepository(cloud::DocumentDatabase& database, cloud::AuthPort& auth, Scheduler& scheduler,
                     WallClock& clock, AppLogger& logger = AppLogger::shared(),
                     DebugTraceSink trace = debugTraceSink(),
                     std::unique_ptr<cloud::RandomSource> random = std::make_unique<cloud::SystemRandomSource>());
    ~FolderRepository() override;
    FolderRepository(const FolderRepository&) = delete;
    FolderRepository& operator=(const FolderRepository&) = delete;

    // Without a signed-in user: one empty list, then the end. Otherwise the query on "userId"
    // ordered by "createdAt" ascending, one list per snapshot; an error gives the last list again
    // (an empty one before the first). The list ends when the database's listener ends.
    Stream<std::vector<Folder>> watchFolders() override;
    // Fails "User not authenticated" without a signed-in user.
    Future<RepositoryResult<Folder>> createFolder(std::string name) override;
    // Fails when no folder has that id; creates nothing.
    Future<RepositoryResult<Folder>> renameFolder(std::string folderId, std::string newName) override;
    Future<RepositoryResult<void>> deleteFolder(std::string folderId) override;

private:
    struct Watch;

    std::optional<std::string> currentUserId() const;
    cloud::DocumentReference folderReference(std::string_view folderId) const;
    // Logs the warning and gives the user's sentence for the failure.
    std::string failure(std::string_view operation, const std::exception_ptr& error) const;
    // Drops the lists that ended or that nobody listens to any more.
    void prune();

    Task<RepositoryResult<Folder>> create(std::string name);
    Task<RepositoryResult<Folder>> rename(std::string folderId, std::string newName);
    Task<RepositoryResult<void>> remove(std::string folderId);

    cloud::DocumentDatabase& database_;
    cloud::AuthPort& auth_;
    Scheduler& scheduler_;
    WallClock& clock_;
    AppLogger& logger_;
    DebugTraceSink trace_;
    std::unique_ptr<cloud::RandomSource> random_;
    std::vector<std::shared_ptr<Watch>> watches_;
};

}  // namespace quorvel::documents
