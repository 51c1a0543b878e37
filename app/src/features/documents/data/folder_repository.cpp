#include "features/documents/data/folder_repository.h"

#include <exception>
#include <utility>

#include "cloud/cloud_query.h"
#include "shared/errors/error_text.h"
#include "shared/errors/user_message.h"

namespace quorvel::documents {

using cloud::CloudQuery;
using cloud::CloudQuerySnapshot;
using cloud::CloudTimestamp;
using cloud::CollectionReference;
using cloud::DocumentReference;
using cloud::FieldPath;

// One watchFolders list: its own stream, fed from the database listener, and the list it gave
// last, which an error repeats.
struct FolderRepository::Watch {
    explicit Watch(Scheduler& scheduler) : out(scheduler) {}

    StreamController<std::vector<Folder>> out;
    Subscription upstream;
    std::vector<Folder> last;
    bool primed = false;

    void give(std::vector<Folder> folders) {
        if (out.isClosed()) {
            return;
        }
        last = std::move(folders);
        primed = true;
        out.add(last);
    }
    void end() {
        upstream.cancel();
        if (!out.isClosed()) {
            out.close();
        }
    }
};

FolderRepository::FolderRepository(cloud::DocumentDatabase& database, cloud::AuthPort& auth, Scheduler& scheduler,
                                   WallClock& clock, AppLogger& logger, DebugTraceSink trace,
                                   std::unique_ptr<cloud::RandomSource> random)
    : database_(database),
      auth_(auth),
      scheduler_(scheduler),
      clock_(clock),
      logger_(logger),
      trace_(std::move(trace)),
      random_(std::move(random)) {}

FolderRepository::~FolderRepository() {
    for (const auto& watch : watches_) {
        watch->end();
    }
}

std::optional<std::string> FolderRepository::currentUserId() const {
    try {
        if (auto user = auth_.currentUser()) {
            return std::move(user->uid);
        }
    } catch (...) {
        // A backend that cannot say who is signed in counts as nobody.
    }
    return std::nullopt;
}

DocumentReference FolderRepository::folderReference(std::string_view folderId) const {
    return CollectionReference(std::string(Folder::kCollection)).doc(folderId);
}

std::string FolderRepository::failure(std::string_view operation, const std::exception_ptr& error) const {
    logger_.warning("FolderRepository." + std::string(operation) + " failed", errorTextOf(error));
    return userMessageFor(error);
}

void FolderRepository::prune() {
    std::erase_if(watches_, [](const std::shared_ptr<Watch>& watch) {
        return watch->out.isClosed() || (watch->primed && !watch->out.hasListeners());
    });
}

Stream<std::vector<Folder>> FolderRepository::watchFolders() {
    prune();
    auto watch = std::make_shared<Watch>(scheduler_);
    Stream<std::vector<Folder>> stream = watch->out.stream();
    std::weak_ptr<Watch> weak = watch;
    watches_.push_back(watch);

    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        // Posted, so that the caller listens before the list goes out.
        scheduler_.post([weak] {
            if (const auto alive = weak.lock()) {
                alive->give({});
                alive->end();
            }
        });
        return stream;
    }

    const CloudQuery query = CloudQuery::collection(CollectionReference(std::string(Folder::kCollection)))
                                 .where("userId", cloud::FilterOp::equal, *userId)
                                 .orderBy("createdAt", cloud::Direction::ascending);
    const auto repeatLast = [weak, trace = trace_](const std::exception_ptr& error) {
        if (const auto alive = weak.lock()) {
            trace(std::string(kWatchErrorTrace) + errorTextOf(error));
            alive->give(alive->last);
        }
    };
    watch->upstream = database_.querySnapshots(query).listen(
        [weak, repeatLast](const CloudQuerySnapshot& snapshot) {
            const auto alive = weak.lock();
            if (!alive) {
                return;
            }
            std::vector<Folder> folders;
            folders.reserve(snapshot.size());
            try {
                for (const auto& document : snapshot.documents) {
                    folders.push_back(Folder::fromFirestore(document));
                }
            } catch (...) {
                repeatLast(std::current_exception());
                return;
            }
            alive->give(std::move(folders));
        },
        repeatLast,
        [weak] {
            if (const auto alive = weak.lock()) {
                alive->end();
            }
        });
    return stream;
}

Future<RepositoryResult<Folder>> FolderRepository::createFolder(std::string name) {
    return create(std::move(name)).start(scheduler_);
}

Future<RepositoryResult<Folder>> FolderRepository::renameFolder(std::string folderId, std::string newName) {
    return rename(std::move(folderId), std::move(newName)).start(scheduler_);
}

Future<RepositoryResult<void>> FolderRepository::deleteFolder(std::string folderId) {
    return remove(std::move(folderId)).start(scheduler_);
}

// In the coroutines below co_await stands alone as a statement or an initializer, and nothing is
// awaited inside the catch handlers.

Task<RepositoryResult<Folder>> FolderRepository::create(std::string name) {
    std::exception_ptr error;
    try {
        const std::optional<std::string> userId = currentUserId();
        if (!userId) {
            co_return Err(std::string(kNotAuthenticated));
        }
        const DocumentDateTime now = clock_.now();
        Folder folder;
        folder.id = cloud::autoId(*random_);
        folder.userId = *userId;
        folder.name = std::move(name);
        folder.createdAt = now;
        folder.updatedAt = now;
        co_await database_.set(folderReference(folder.id), folder.toFirestore());
        co_return Ok(std::move(folder));
    } catch (...) {
        error = std::current_exception();
    }
    co_return Err(failure("createFolder", error));
}

Task<RepositoryResult<Folder>> FolderRepository::rename(std::string folderId, std::string newName) {
    std::exception_ptr error;
    try {
        const DocumentReference reference = folderReference(folderId);
        cloud::FieldUpdates updates;
        updates.emplace_back(FieldPath({"name"}), std::move(newName));
        updates.emplace_back(FieldPath({"updatedAt"}), CloudTimestamp::fromTimePoint(clock_.now()));
        co_await database_.update(reference, std::move(updates));
        const cloud::CloudDocumentSnapshot stored = co_await database_.get(reference);
        co_return Ok(Folder::fromFirestore(stored));
    } catch (...) {
        error = std::current_exception();
    }
    co_return Err(failure("renameFolder", error));
}

Task<RepositoryResult<void>> FolderRepository::remove(std::string folderId) {
    std::exception_ptr error;
    try {
        co_await database_.remove(folderReference(folderId));
        co_return Ok();
    } catch (...) {
        error = std::current_exception();
    }
    co_return Err(failure("deleteFolder", error));
}

}  // namespace quorvel::documents
