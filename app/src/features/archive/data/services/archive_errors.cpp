#include "features/archive/data/services/archive_errors.h"

#include <cstring>
#include <utility>

namespace quorvel::archive {

ArchiveFileError::ArchiveFileError(std::optional<std::string> path, std::string message)
    : std::runtime_error(path ? *path + ": " + message : message), path_(std::move(path)),
      message_(std::move(message)) {}

ArchiveFileError ArchiveFileError::fromErrno(const std::string& path, int error) {
    return ArchiveFileError(path, std::strerror(error));
}

}  // namespace quorvel::archive
