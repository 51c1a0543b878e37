#include "cloud_local/auth/token_key.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "cloud_local/auth/auth_crypto.h"
#include "posix/unique_fd.h"

namespace quorvel::cloud_local {

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file, int error = 0) {
    std::string message = what + ": " + file.string();
    if (error != 0) {
        message += " (" + std::string(std::strerror(error)) + ")";
    }
    throw TokenKeyError(message);
}

// Nothing when the file does not exist.
std::optional<std::array<std::uint8_t, TokenKey::kBytes>> readKeyFile(const std::filesystem::path& file) {
    posix::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        if (errno == ELOOP) {
            fail("the token key file is a symbolic link and is refused", file);
        }
        fail("could not open the token key file", file, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        fail("could not inspect the token key file", file, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        fail("the token key file is not a regular file and is refused", file);
    }
    if (info.st_uid != ::geteuid()) {
        fail("the token key file belongs to another user and is refused", file);
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        fail("the token key file is open to other users and is refused", file);
    }
    if (info.st_size != static_cast<off_t>(TokenKey::kBytes)) {
        fail("the token key file is damaged (not 32 bytes) and is refused", file);
    }
    std::array<std::uint8_t, TokenKey::kBytes> key{};
    std::size_t done = 0;
    while (done < key.size()) {
        const ssize_t got = ::read(fd.get(), key.data() + done, key.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            OPENSSL_cleanse(key.data(), key.size());
            fail("could not read the token key file", file, got < 0 ? errno : 0);
        }
        done += static_cast<std::size_t>(got);
    }
    return key;
}

// False when another process created the file first.
bool createKeyFile(const std::filesystem::path& file) {
    posix::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!fd.valid()) {
        if (errno == EEXIST) {
            return false;
        }
        fail("could not create the token key file", file, errno);
    }
    std::array<std::uint8_t, TokenKey::kBytes> key{};
    secureRandomBytes(key);
    std::size_t done = 0;
    while (done < key.size()) {
        const ssize_t wrote = ::write(fd.get(), key.data() + done, key.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            const int error = wrote < 0 ? errno : EIO;
            OPENSSL_cleanse(key.data(), key.size());
            ::unlink(file.c_str());
            fail("could not write the token key file", file, error);
        }
        done += static_cast<std::size_t>(wrote);
    }
    OPENSSL_cleanse(key.data(), key.size());
    if (::fsync(fd.get()) != 0 || fd.reset() != 0) {
        const int error = errno;
        ::unlink(file.c_str());
        fail("could not write the token key file", file, error);
    }
    return true;
}

}  // namespace

TokenKey TokenKey::generate() {
    TokenKey key;
    secureRandomBytes(key.bytes_);
    return key;
}

TokenKey TokenKey::fromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kBytes) {
        throw std::invalid_argument("a token key has exactly 32 bytes");
    }
    TokenKey key;
    std::copy(bytes.begin(), bytes.end(), key.bytes_.begin());
    return key;
}

TokenKey TokenKey::loadOrCreate(const std::filesystem::path& file) {
    auto bytes = readKeyFile(file);
    if (!bytes) {
        createKeyFile(file);
        bytes = readKeyFile(file);
        if (!bytes) {
            fail("the token key file vanished after it was created", file);
        }
    }
    TokenKey key = fromBytes(*bytes);
    OPENSSL_cleanse(bytes->data(), bytes->size());
    return key;
}

TokenKey TokenKey::forDataFolder(const DataFolder& folder) {
    return folder.inMemory() ? generate() : loadOrCreate(folder.tokenKeyFile());
}

TokenKey::~TokenKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

}  // namespace quorvel::cloud_local
