#include "core/files/firestore_cache_ownership.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "core/files/application_support_directory.h"

namespace quorvel::files {

namespace {

// The lock files below `folder`, in listing order.
std::vector<std::filesystem::path> lockFilesBelow(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (auto it = std::filesystem::recursive_directory_iterator(folder);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        if (it->path().filename() == kFirestoreLockFileName &&
            it->symlink_status().type() == std::filesystem::file_type::regular) {
            found.push_back(it->path());
        }
    }
    return found;
}

bool setWholeFileLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end, however long the file grows
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

FirestoreCacheEnvironment processFirestoreCacheEnvironment() {
    return FirestoreCacheEnvironment{[] { return applicationSupportDirectory(); }, nullptr};
}

std::string firestoreCacheHeldWarning(const std::filesystem::path& lockFile) {
    return "Another copy of Quorvel already holds the offline store (" + lockFile.string() +
           "). This window will run online-only rather than abort inside Firestore.";
}

bool checkFirestoreCacheOwnership(const FirestoreCacheEnvironment& environment) {
    try {
        const std::filesystem::path support = environment.supportDirectory();
        for (const auto& candidate : {support, support.parent_path()}) {
            const std::filesystem::path folder = candidate / kFirestoreCacheFolderName;
            if (!std::filesystem::is_directory(folder)) {
                continue;
            }
            for (const auto& lockFile : lockFilesBelow(folder)) {
                if (!probeWithFileLock(lockFile)) {
                    AppLogger& logger = environment.logger != nullptr ? *environment.logger : AppLogger::shared();
                    logger.warning(firestoreCacheHeldWarning(lockFile));
                    return false;
                }
            }
        }
    } catch (...) {
        // The folder could not be found or listed: nothing says another process holds it.
    }
    return true;
}

Future<bool> canOwnFirestoreCache(Scheduler& scheduler, const FirestoreCacheEnvironment& environment) {
    return makeReadyFuture(scheduler, checkFirestoreCacheOwnership(environment));
}

bool probeWithFileLock(const std::filesystem::path& file) {
    // Non-blocking open: a FIFO put in the file's place must not stall start-up.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool owned = setWholeFileLock(fd, F_WRLCK) && setWholeFileLock(fd, F_UNLCK);
    ::close(fd);
    return owned;
}

}  // namespace quorvel::files
