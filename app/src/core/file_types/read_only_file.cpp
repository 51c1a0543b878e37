#include "core/file_types/read_only_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quorvel::file_types {

namespace {

[[noreturn]] void throwErrno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        throwErrno("open");
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        const int error = errno;
        ::close(fd_);
        throw std::system_error(error, std::generic_category(), "fstat");
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd_);
        throw std::system_error(std::make_error_code(std::errc::invalid_argument), "not a regular file");
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::vector<std::uint8_t> ReadOnlyFile::readAt(std::uint64_t offset, std::size_t count) const {
    std::vector<std::uint8_t> bytes(count);
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::pread(fd_, bytes.data() + filled, count - filled, static_cast<off_t>(offset + filled));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwErrno("pread");
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

void ReadOnlyFile::stream(std::size_t chunkBytes,
                          const std::function<bool(std::span<const std::uint8_t>)>& onChunk) const {
    std::vector<std::uint8_t> buffer(chunkBytes);
    std::uint64_t offset = 0;
    while (true) {
        const ssize_t got = ::pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwErrno("pread");
        }
        if (got == 0) {
            return;
        }
        offset += static_cast<std::uint64_t>(got);
        if (!onChunk(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)))) {
            return;
        }
    }
}

}  // namespace quorvel::file_types
