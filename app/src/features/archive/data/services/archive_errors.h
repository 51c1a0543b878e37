#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace quorvel::archive {

// A file-system operation of the archive tool failed. Operations turn it into ArchiveFailure io
// with this path and message.
class ArchiveFileError : public std::runtime_error {
public:
    ArchiveFileError(std::optional<std::string> path, std::string message);

    // The error of the last failed system call (errno) on path.
    static ArchiveFileError fromErrno(const std::string& path, int error);

    const std::optional<std::string>& path() const noexcept { return path_; }
    const std::string& message() const noexcept { return message_; }

private:
    std::optional<std::string> path_;
    std::string message_;
};

// A decoder found malformed data (bad DEFLATE or gzip stream, a pax record length that is not
// ASCII). Operations turn it into ArchiveFailure corrupt with the archive path and this message.
class ArchiveDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quorvel::archive
