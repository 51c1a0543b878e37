#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "posix/unique_fd.h"

namespace quorvel::secure_store {

// Returns the value of an environment variable, or nothing when it is unset.
using Getenv = std::function<std::optional<std::string>(const char* name)>;

// $XDG_DATA_HOME/quorvel ($HOME/.local/share/quorvel when unset, empty or relative); nothing
// without an absolute $HOME.
std::optional<std::filesystem::path> defaultSecureStoreDirectory(const Getenv& getenv);
std::optional<std::filesystem::path> defaultSecureStoreDirectory();

// Creates the absolute `directory` and its missing parents for the current user only (0700),
// then checks it: a folder owned by the current user that no one else may write to. Throws
// SecureStoreError otherwise.
void preparePrivateDirectory(const std::filesystem::path& directory);

// An exclusive advisory lock (flock) on the store folder, held while this object lives. Every
// writer of the store takes it, so writes of several processes do not lose each other.
class DirectoryLock {
public:
    explicit DirectoryLock(const std::filesystem::path& directory);

private:
    posix::UniqueFd fd_;
};

}  // namespace quorvel::secure_store
