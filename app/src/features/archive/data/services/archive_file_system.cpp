#include "features/archive/data/services/archive_file_system.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "features/archive/data/services/archive_errors.h"

namespace quorvel::archive {
namespace {

[[noreturn]] void fail(const std::string& path) { throw ArchiveFileError::fromErrno(path, errno); }

ArchiveTime timeOf(const struct timespec& spec) {
    return ArchiveTime(std::chrono::duration_cast<ArchiveTime::duration>(std::chrono::seconds(spec.tv_sec) +
                                                                          std::chrono::nanoseconds(spec.tv_nsec)));
}

}  // namespace

bool archivePathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool isArchiveRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::int64_t archiveFileLength(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        fail(path);
    }
    return static_cast<std::int64_t>(info.st_size);
}

std::optional<ArchiveTime> archiveFileModified(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return timeOf(info.st_mtim);
}

void pumpArchiveFile(const std::string& path, const ArchiveCancelToken* token,
                     const std::function<void(std::span<const std::uint8_t>)>& onChunk) {
    ArchiveReadFile file(path);
    std::vector<std::uint8_t> buffer(kArchiveChunkBytes);
    std::int64_t offset = 0;
    while (true) {
        if (token != nullptr) {
            token->check();
        }
        const std::size_t count = file.readAt(offset, buffer);
        if (count == 0) {
            return;
        }
        onChunk(std::span<const std::uint8_t>(buffer.data(), count));
        offset += static_cast<std::int64_t>(count);
    }
}

void makeArchiveDirectories(const std::string& root, const std::string& path) {
    if (path == root) {
        return;
    }
    if (path.size() <= root.size() || path.compare(0, root.size(), root) != 0 || path[root.size()] != '/') {
        throw ArchiveFileError(path, "Not inside the extraction folder");
    }
    std::string current;
    std::size_t start = root.size() + 1;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) {
            current = path.substr(0, slash);
            if (::mkdir(current.c_str(), 0755) != 0) {
                if (errno != EEXIST) {
                    fail(current);
                }
                struct stat info {};
                if (::lstat(current.c_str(), &info) != 0) {
                    fail(current);
                }
                if (!S_ISDIR(info.st_mode)) {
                    throw ArchiveFileError(current, "Not a directory");
                }
            }
        }
        start = slash + 1;
    }
}

void makeExclusiveDirectory(const std::string& path) {
    const std::string parent = archiveParentOf(path);
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) {
        throw ArchiveFileError(parent, error.message());
    }
    if (::mkdir(path.c_str(), 0755) != 0) {
        fail(path);
    }
}

void renameArchivePath(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        fail(to);
    }
    // File systems without the no-replace flag: check, then rename.
    if (archivePathExists(to)) {
        throw ArchiveFileError::fromErrno(to, EEXIST);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        fail(to);
    }
}

void removeArchivePath(const std::string& path) noexcept {
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

void touchArchiveFile(const std::string& path, const std::optional<ArchiveTime>& time) noexcept {
    if (!time) {
        return;
    }
    const auto since = time->time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds.count());
    times[1].tv_nsec = static_cast<long>(nanos.count());
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

std::string randomBase36() {
    std::uint32_t value = 0;
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    while (got < sizeof value) {
        const ssize_t n = ::getrandom(bytes + got, sizeof value - got, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw ArchiveFileError(std::nullopt, "no secure random source");
        }
        got += static_cast<std::size_t>(n);
    }
    value &= 0x7FFFFFFFu;
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value % 36]);
        value /= 36;
    } while (value != 0);
    return text;
}

std::string archiveParentOf(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    const std::size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : trimmed.substr(0, slash);
}

std::string archiveLastSegment(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

ArchiveWriteFile::ArchiveWriteFile(std::string path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        fail(path_);
    }
}

ArchiveWriteFile::~ArchiveWriteFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void ArchiveWriteFile::write(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(path_);
        }
        done += static_cast<std::size_t>(n);
    }
}

void ArchiveWriteFile::close() {
    if (fd_ < 0) {
        return;
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        fail(path_);
    }
}

ArchiveReadFile::ArchiveReadFile(std::string path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        fail(path_);
    }
}

ArchiveReadFile::~ArchiveReadFile() { ::close(fd_); }

std::int64_t ArchiveReadFile::length() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        fail(path_);
    }
    return static_cast<std::int64_t>(info.st_size);
}

std::size_t ArchiveReadFile::readAt(std::int64_t offset, std::span<std::uint8_t> out) const {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset) +
                                                                                   static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(path_);
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace quorvel::archive
