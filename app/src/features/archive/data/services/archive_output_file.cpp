#include "features/archive/data/services/archive_output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "features/archive/data/services/archive_errors.h"

namespace quorvel::archive {
namespace {

[[noreturn]] void throwErrno(const std::string& path) { throw ArchiveFileError::fromErrno(path, errno); }

class PosixOutputFile final : public ArchiveOutputFile {
public:
    PosixOutputFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    PosixOutputFile(const PosixOutputFile&) = delete;
    PosixOutputFile& operator=(const PosixOutputFile&) = delete;
    ~PosixOutputFile() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    void write(std::span<const std::uint8_t> bytes) override {
        writeAt(end_, bytes);
        end_ += bytes.size();
    }

    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        requireOpen();
        while (!bytes.empty()) {
            const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throwErrno(path_);
            }
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            offset += static_cast<std::uint64_t>(n);
        }
    }

    void close() override {
        if (fd_ < 0) {
            return;
        }
        const int fd = fd_;
        fd_ = -1;
        if (::fsync(fd) != 0) {
            const int err = errno;
            ::close(fd);
            errno = err;
            throwErrno(path_);
        }
        if (::close(fd) != 0) {
            throwErrno(path_);
        }
    }

private:
    void requireOpen() const {
        if (fd_ < 0) {
            errno = EBADF;
            throwErrno(path_);
        }
    }

    int fd_;
    std::string path_;
    std::uint64_t end_ = 0;
};

}  // namespace

std::unique_ptr<ArchiveOutputFile> openArchiveOutputFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        throwErrno(path);
    }
    return std::make_unique<PosixOutputFile>(fd, path);
}

}  // namespace quorvel::archive
