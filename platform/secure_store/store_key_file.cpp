#include "secure_store/store_key_file.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "secure_store/aes_gcm.h"
#include "secure_store/posix_files.h"
#include "secure_store/secure_store_error.h"

namespace quorvel::secure_store {

namespace {

std::filesystem::path keyPath(const std::filesystem::path& directory) {
    return directory / std::string(StoreKeyFile::kFileName);
}

// Nothing when the file does not exist.
std::optional<SecretBytes> tryLoad(const std::filesystem::path& directory) {
    const std::filesystem::path path = keyPath(directory);
    const posix::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        if (errno == ELOOP) {
            throw SecureStoreError("the key file is a symbolic link and is refused: " + path.string());
        }
        throwSystemError("could not open the key file", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        throwSystemError("could not inspect the key file", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw SecureStoreError("the key file is not a regular file and is refused: " + path.string());
    }
    if (info.st_uid != ::geteuid()) {
        throw SecureStoreError("the key file belongs to another user and is refused: " + path.string());
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        throw SecureStoreError("the key file is open to other users and is refused: " + path.string());
    }
    if (info.st_size != static_cast<off_t>(StoreKeyFile::kKeyBytes)) {
        throw SecureStoreError("the key file is damaged (not 32 bytes) and is refused: " + path.string());
    }
    SecretBytes key(StoreKeyFile::kKeyBytes);
    std::size_t done = 0;
    while (done < key.size()) {
        const ssize_t got = ::read(fd.get(), key.data() + done, key.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            throw SecureStoreError("could not read the key file: " + path.string());
        }
        done += static_cast<std::size_t>(got);
    }
    return key;
}

// Gives `temp` the name `target` unless `target` exists; false when it does.
bool publishExclusively(const std::filesystem::path& temp, const std::filesystem::path& target) {
    if (::link(temp.c_str(), target.c_str()) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // File systems without hard links: a rename that refuses to replace.
    if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == ENOSYS) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            return true;
        }
        if (errno == EEXIST) {
            return false;
        }
    }
    throwSystemError("could not create the key file", target, errno);
}

void createKeyFile(const std::filesystem::path& directory) {
    SecretBytes key(StoreKeyFile::kKeyBytes);
    fillRandom(key.span());
    CreatedFile temp = createPrivateTempFile(directory, std::string(StoreKeyFile::kFileName) + ".new-");
    try {
        writeAll(temp.fd.get(), key.span(), temp.path);
        syncFile(temp.fd.get(), temp.path);
        if (temp.fd.reset() != 0) {
            throwSystemError("could not close", temp.path, errno);
        }
        publishExclusively(temp.path, keyPath(directory));
    } catch (...) {
        ::unlink(temp.path.c_str());
        throw;
    }
    ::unlink(temp.path.c_str());  // after a link; gone already after a rename
    syncDirectory(directory);
}

}  // namespace

SecretBytes StoreKeyFile::load(const std::filesystem::path& directory) {
    auto key = tryLoad(directory);
    if (!key) {
        throw SecureStoreError("the key file is missing: " + keyPath(directory).string());
    }
    return *std::move(key);
}

SecretBytes StoreKeyFile::loadOrCreate(const std::filesystem::path& directory) {
    if (auto key = tryLoad(directory)) {
        return *std::move(key);
    }
    createKeyFile(directory);
    return load(directory);
}

}  // namespace quorvel::secure_store
