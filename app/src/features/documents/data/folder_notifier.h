#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/providers/state_notifier.h"
#include "features/documents/data/folder_operations.h"
#include "features/documents/data/folder_state.h"

namespace quorvel::documents {

// Runs the folder changes of the library screens and keeps their FolderState: loading while one
// runs, then idle or the failure's sentence as error. Changes started while another runs are
// neither queued nor refused; the last one to end decides the final state. Never fails: the
// returned futures complete when the change has ended, whatever its outcome.
//
// Create it as a shared_ptr (its provider does): a change that ends after the notifier was
// dropped or unmounted leaves the state alone.
class FolderNotifier final : public StateNotifier<FolderState>,
                             public std::enable_shared_from_this<FolderNotifier> {
public:
    // Reads the repository from the provider container when a change starts.
    using RepositoryHandle = std::function<std::shared_ptr<FolderOperations>()>;

    FolderNotifier(FolderState initial, RepositoryHandle repository, Scheduler& scheduler);

    Future<void> createFolder(std::string name);
    Future<void> renameFolder(std::string folderId, std::string newName);
    Future<void> deleteFolder(std::string folderId);

    // The current state, for code that holds the notifier itself.
    const FolderState& folderState() const { return state(); }

private:
    template <class Run>
    Future<void> track(Run run);
    void finish(std::optional<std::string> error);

    RepositoryHandle repository_;
    Scheduler& scheduler_;
};

}  // namespace quorvel::documents
