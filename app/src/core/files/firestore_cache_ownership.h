#pragma once

// Whether this process may give the cloud document database client its offline cache on disk.
// Only one process at a time can hold that cache: a second copy of the application that opens
// it fails inside the client and ends. So before the client is configured, the lock files of
// the cache are each locked briefly; when another process holds one, this copy runs online-only.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/logging/app_logger.h"

namespace quorvel::files {

// The client keeps its cache below this folder of the application support folder, or of its
// parent, and marks each open database with a lock file of this name.
inline constexpr std::string_view kFirestoreCacheFolderName = "firestore";
inline constexpr std::string_view kFirestoreLockFileName = "LOCK";

struct FirestoreCacheEnvironment {
    // The application support folder; may throw when it cannot be found.
    std::function<std::filesystem::path()> supportDirectory;
    // Null: the application's logger.
    AppLogger* logger = nullptr;
};

// The environment of this process: the XDG application support folder and AppLogger::shared().
FirestoreCacheEnvironment processFirestoreCacheEnvironment();

// The warning logged when another process holds `lockFile`.
std::string firestoreCacheHeldWarning(const std::filesystem::path& lockFile);

// Looks in "<support>/firestore" and then "<support>/../firestore" for regular files named
// exactly "LOCK" (recursively, without following links) and probes each. At the first one that
// another process holds, logs firestoreCacheHeldWarning and answers false. Answers true when
// every probe succeeded or there was nothing to probe, and whenever finding the folder or
// listing it fails: every doubt resolves toward keeping the cache.
bool checkFirestoreCacheOwnership(const FirestoreCacheEnvironment& environment);

// The same, as the start-up step awaits it.
Future<bool> canOwnFirestoreCache(Scheduler& scheduler,
                                  const FirestoreCacheEnvironment& environment = processFirestoreCacheEnvironment());

// Opens the file for appending (never creating it), takes an exclusive open-file-description
// lock on the whole file without waiting, releases it and closes the file. False when opening,
// locking or unlocking fails: the lock is held elsewhere (a process's POSIX lock or another
// open file description's lock), access is denied, or the path is gone. The file's content is
// left as it was.
bool probeWithFileLock(const std::filesystem::path& file);

}  // namespace quorvel::files
