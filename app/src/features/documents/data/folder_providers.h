#pragma once

// The providers through which the library screens reach the user's folders.

#include <memory>
#include <vector>

#include "core/providers/notifier_provider.h"
#include "core/providers/provider.h"
#include "core/providers/stream_provider.h"
#include "features/documents/data/folder_notifier.h"
#include "features/documents/data/folder_operations.h"
#include "features/documents/domain/folder.h"

namespace quorvel::documents {

// Must be overridden with the application's FolderRepository.
extern const Provider<std::shared_ptr<FolderOperations>> folderRepositoryProvider;

// The folder changes of the library screens; runs on documentLibraryEnvironmentProvider's scheduler
// and reads the repository when each change starts.
extern const StateNotifierProvider<FolderNotifier> folderNotifierProvider;

// The signed-in user's folders, oldest first; listened to again when the user changes.
extern const StreamProvider<std::vector<Folder>> foldersProvider;

}  // namespace quorvel::documents
