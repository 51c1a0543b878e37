#include "posix/unique_fd.h"

#include <unistd.h>

namespace quorvel::posix {

int UniqueFd::reset() noexcept {
    if (fd_ < 0) {
        return 0;
    }
    const int result = ::close(std::exchange(fd_, -1));
    return result;
}

}  // namespace quorvel::posix
