#include "secure_store/store_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "desktop_apps/xdg_directories.h"
#include "secure_store/posix_files.h"
#include "secure_store/secure_store_error.h"

namespace quorvel::secure_store {

std::optional<std::filesystem::path> defaultSecureStoreDirectory(const Getenv& getenv) {
    const auto xdg = desktop_apps::XdgDirectories::fromEnvironment(getenv);
    if (xdg.dataHome.empty()) {
        return std::nullopt;
    }
    return xdg.dataHome / "quorvel";
}

std::optional<std::filesystem::path> defaultSecureStoreDirectory() {
    return defaultSecureStoreDirectory([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    });
}

void preparePrivateDirectory(const std::filesystem::path& directory) {
    if (!directory.is_absolute()) {
        throw SecureStoreError("the store folder must be an absolute path: " + directory.string());
    }
    std::filesystem::path prefix;
    for (const auto& part : directory.lexically_normal()) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            throwSystemError("could not create the folder", prefix, errno);
        }
    }
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0) {
        throwSystemError("could not inspect the folder", directory, errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        throw SecureStoreError("not a folder: " + directory.string());
    }
    if (info.st_uid != ::geteuid()) {
        throw SecureStoreError("the store folder belongs to another user: " + directory.string());
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        throw SecureStoreError("the store folder is writable by other users: " + directory.string());
    }
}

DirectoryLock::DirectoryLock(const std::filesystem::path& directory)
    : fd_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (!fd_.valid()) {
        throwSystemError("could not open the folder", directory, errno);
    }
    while (::flock(fd_.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            throwSystemError("could not lock the folder", directory, errno);
        }
    }
}

}  // namespace quorvel::secure_store
