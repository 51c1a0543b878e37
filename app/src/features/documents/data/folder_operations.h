#pragma once

#include <string>
#include <vector>

#include "core/async/future.h"
#include "core/async/stream.h"
#include "features/documents/data/repository_result.h"
#include "features/documents/domain/folder.h"

namespace quorvel::documents {

// What the library screens do with the signed-in user's folders. FolderRepository is the one
// implementation; the state holder reads it through this interface so tests can stand in for it.
// No operation fails its future: failures come back as the failure side of the result.
class FolderOperations {
public:
    virtual ~FolderOperations() = default;

    // The user's folders, oldest first, as a live list.
    virtual Stream<std::vector<Folder>> watchFolders() = 0;
    // A new top-level folder named `name` (kept exactly as given).
    virtual Future<RepositoryResult<Folder>> createFolder(std::string name) = 0;
    // The folder as stored after the change.
    virtual Future<RepositoryResult<Folder>> renameFolder(std::string folderId, std::string newName) = 0;
    // Documents that name the folder keep their folder id.
    virtual Future<RepositoryResult<void>> deleteFolder(std::string folderId) = 0;
};

}  // namespace quorvel::documents
