#include "secure_store/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "secure_store/aes_gcm.h"
#include "secure_store/secure_store_error.h"

namespace quorvel::secure_store {

namespace {

// Random bytes in a temporary file's name; a clash is retried.
constexpr std::size_t kTempNameRandomBytes = 8;
constexpr int kTempNameAttempts = 16;

std::string hexOf(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

}  // namespace

void throwSystemError(std::string_view step, const std::filesystem::path& path, int error) {
    throw SecureStoreError(std::string(step) + " " + path.string() + ": " + std::strerror(error));
}

void writeAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwSystemError("could not write", path, errno);
        }
        done += static_cast<std::size_t>(written);
    }
}

std::string readAll(int fd, std::size_t maxBytes, const std::filesystem::path& path) {
    std::string text;
    std::array<char, 8192> chunk{};
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwSystemError("could not read", path, errno);
        }
        if (got == 0) {
            return text;
        }
        if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
            throw SecureStoreError("file too large: " + path.string());
        }
        text.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

void syncFile(int fd, const std::filesystem::path& path) {
    if (::fsync(fd) != 0) {
        throwSystemError("could not flush", path, errno);
    }
}

void syncDirectory(const std::filesystem::path& directory) {
    const posix::UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        throwSystemError("could not open the folder", directory, errno);
    }
    if (::fsync(fd.get()) != 0) {
        throwSystemError("could not flush the folder", directory, errno);
    }
}

CreatedFile createPrivateTempFile(const std::filesystem::path& directory, std::string_view prefix) {
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        std::array<std::uint8_t, kTempNameRandomBytes> random{};
        fillRandom(random);
        std::filesystem::path path = directory / (std::string(prefix) + hexOf(random));
        posix::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
        if (!fd.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            throwSystemError("could not create", path, errno);
        }
        // The umask may only take bits away; set the mode exactly.
        if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) {
            const int error = errno;
            ::unlink(path.c_str());
            throwSystemError("could not set the mode of", path, error);
        }
        return CreatedFile{std::move(fd), std::move(path)};
    }
    throw SecureStoreError("could not find a free temporary name in " + directory.string());
}

}  // namespace quorvel::secure_store
