#include "features/documents/data/folder_providers.h"

#include <stdexcept>

#include "features/documents/data/document_providers.h"

namespace quorvel::documents {

const Provider<std::shared_ptr<FolderOperations>> folderRepositoryProvider(
    "folderRepositoryProvider", [](Ref&) -> std::shared_ptr<FolderOperations> {
        throw std::logic_error("folderRepositoryProvider must be overridden with the app's folder repository");
    });

const StateNotifierProvider<FolderNotifier> folderNotifierProvider("folderNotifierProvider", [](Ref& ref) {
    Scheduler* scheduler = ref.read(documentLibraryEnvironmentProvider).scheduler;
    if (scheduler == nullptr) {
        throw std::logic_error("documentLibraryEnvironmentProvider gave no scheduler");
    }
    return std::make_shared<FolderNotifier>(
        FolderState{}, [ref] { return ref.read(folderRepositoryProvider); }, *scheduler);
});

const StreamProvider<std::vector<Folder>> foldersProvider("foldersProvider", [](Ref& ref) {
    // The list is the query of one user: a new user needs a new list.
    (void)ref.watch(librarySignedInUserIdProvider);
    return ref.watch(folderRepositoryProvider)->watchFolders();
});

}  // namespace quorvel::documents
