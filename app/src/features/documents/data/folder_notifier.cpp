#include "features/documents/data/folder_notifier.h"

#include <exception>
#include <utility>

#include "shared/errors/user_message.h"

namespace quorvel::documents {

FolderNotifier::FolderNotifier(FolderState initial, RepositoryHandle repository, Scheduler& scheduler)
    : StateNotifier(std::move(initial)), repository_(std::move(repository)), scheduler_(scheduler) {}

void FolderNotifier::finish(std::optional<std::string> error) {
    if (mounted()) {
        setState(state().copyWith(false, std::move(error)));
    }
}

// `run(FolderOperations&)` gives the repository's future of a RepositoryResult.
template <class Run>
Future<void> FolderNotifier::track(Run run) {
    setState(state().copyWith(true));
    const std::weak_ptr<FolderNotifier> weak = weak_from_this();
    const auto end = [weak](std::optional<std::string> error) {
        if (const auto self = weak.lock()) {
            self->finish(std::move(error));
        }
    };
    try {
        const std::shared_ptr<FolderOperations> repository = repository_();
        return run(*repository).then([end](const auto& result) {
            end(result.ok() ? std::nullopt : std::optional<std::string>(result.failure()));
        }).recover([end](const std::exception_ptr& error) { end(userMessageFor(error)); });
    } catch (...) {
        // No repository to run on: the change fails like any other, after the caller returns.
        auto done = std::make_shared<Promise<void>>(scheduler_);
        Future<void> future = done->future();
        scheduler_.post([end, done, message = userMessageFor(std::current_exception())] {
            end(message);
            done->setValue();
        });
        return future;
    }
}

Future<void> FolderNotifier::createFolder(std::string name) {
    return track([name = std::move(name)](FolderOperations& repository) mutable {
        return repository.createFolder(std::move(name));
    });
}

Future<void> FolderNotifier::renameFolder(std::string folderId, std::string newName) {
    return track([folderId = std::move(folderId), newName = std::move(newName)](FolderOperations& repository) mutable {
        return repository.renameFolder(std::move(folderId), std::move(newName));
    });
}

Future<void> FolderNotifier::deleteFolder(std::string folderId) {
    return track([folderId = std::move(folderId)](FolderOperations& repository) mutable {
        return repository.deleteFolder(std::move(folderId));
    });
}

}  // namespace quorvel::documents
