#include "core/file_saving/safe_file_write.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quorvel::file_saving {

namespace {

[[noreturn]] void throwErrno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Closes on every path.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // Closes now, reporting a failed close (a delayed write error on some file systems).
    void close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            throwErrno("close");
        }
    }

private:
    int fd_;
};

void writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t got = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwErrno("write");
        }
        written += static_cast<std::size_t>(got);
    }
}

// Writes the bytes to `path` from its start, truncating what was there, and flushes them to disk.
void writeAndFlush(const std::filesystem::path& path, int flags, std::span<const std::uint8_t> bytes,
                   const std::optional<struct stat>& keepModeOf) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | flags, 0666));
    if (file.get() < 0) {
        throwErrno("open");
    }
    if (keepModeOf) {
        if (::fchmod(file.get(), keepModeOf->st_mode & 07777) != 0) {
            throwErrno("fchmod");
        }
        // Only the owner itself or an administrator may give the file away; a failure keeps ours.
        [[maybe_unused]] const int ignored = ::fchown(file.get(), keepModeOf->st_uid, keepModeOf->st_gid);
    }
    writeAll(file.get(), bytes);
    if (::fsync(file.get()) != 0) {
        throwErrno("fsync");
    }
    file.close();
}

// Makes the rename itself durable; a folder that cannot be synced is not an error.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::optional<std::vector<std::uint8_t>> readWhole(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    Descriptor file(fd);
    std::vector<std::uint8_t> content;
    std::uint8_t buffer[65536];
    while (true) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            return content;
        }
        content.insert(content.end(), buffer, buffer + got);
    }
}

std::optional<struct stat> regularFileStatus(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return info;
}

// The file a write replaces: the path, or the file its link points to when the link resolves.
std::filesystem::path writeTarget(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const std::filesystem::path resolved = std::filesystem::canonical(path, error);
        if (!error) {
            return resolved;
        }
    }
    return path;
}

}  // namespace

std::filesystem::path temporarySibling(const std::filesystem::path& path) {
    return std::filesystem::path(path.string() + std::string(kTemporarySuffix));
}

void writeFileSafelyNow(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, AppLogger& logger) {
    const std::filesystem::path target = writeTarget(path);
    const std::filesystem::path sibling = temporarySibling(target);
    const std::optional<struct stat> existing = regularFileStatus(target);
    try {
        // O_NOFOLLOW: a link planted under the sibling's name is never written through.
        writeAndFlush(sibling, O_NOFOLLOW, bytes, existing);
        if (::rename(sibling.c_str(), target.c_str()) != 0) {
            throwErrno("rename");
        }
        syncFolder(target.parent_path());
        return;
    } catch (const std::system_error&) {
        // Falls back to writing in place below.
    }
    struct stat siblingInfo {};
    if (::lstat(sibling.c_str(), &siblingInfo) == 0 && !S_ISDIR(siblingInfo.st_mode)) {
        ::unlink(sibling.c_str());
    }
    const std::optional<std::vector<std::uint8_t>> backup =
        existing ? readWhole(target) : std::optional<std::vector<std::uint8_t>>();
    try {
        writeAndFlush(target, 0, bytes, std::nullopt);
    } catch (const std::system_error& writeError) {
        if (backup) {
            try {
                writeAndFlush(target, 0, *backup, std::nullopt);
                logger.error(std::string(kRestoredLog) + path.string());
            } catch (const std::system_error& restoreError) {
                logger.error(std::string(kNotRestoredLog) + path.string(), restoreError);
            }
        }
        throw;
    }
}

Future<void> writeFileSafely(Scheduler& scheduler, const std::filesystem::path& path,
                             std::span<const std::uint8_t> bytes,
                             std::optional<startup_checks::LocalVersionReason> keepVersion,
                             startup_checks::LocalVersionKeeper& keeper, AppLogger& logger) {
    if (!keepVersion) {
        Promise<void> done(scheduler);
        try {
            writeFileSafelyNow(path, bytes, logger);
            done.setValue();
        } catch (...) {
            done.setException(std::current_exception());
        }
        return done.future();
    }
    auto content = std::make_shared<std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    return keeper.keep(scheduler, path.string(), *keepVersion).then([path, content, &logger] {
        writeFileSafelyNow(path, *content, logger);
    });
}

}  // namespace quorvel::file_saving
