#include "single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "launch_arguments.h"

namespace quorvel::runner {
namespace {

std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool startsWithOurScheme(const std::string& argument) {
    constexpr std::string_view scheme = "quorvel:";
    if (argument.size() < scheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        char c = argument[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != scheme[i]) {
            return false;
        }
    }
    return true;
}

using Deadline = std::chrono::steady_clock::time_point;

int remainingMs(Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool waitFor(int fd, short events, Deadline deadline) {
    while (true) {
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, remainingMs(deadline));
        if (ready > 0) {
            return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

RuntimeFolderResult prepareRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        return prepareRuntimeFolder(std::filesystem::path(runtime) / "quorvel");
    }
    return prepareRuntimeFolder(std::filesystem::path("/tmp") / ("quorvel-" + std::to_string(::getuid())));
}

RuntimeFolderResult prepareRuntimeFolder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return {std::nullopt, errnoText("cannot create the runtime folder")};
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        return {std::nullopt, errnoText("cannot inspect the runtime folder")};
    }
    if (!S_ISDIR(info.st_mode)) {
        return {std::nullopt, "the runtime folder is not a directory"};
    }
    if (info.st_uid != ::getuid()) {
        return {std::nullopt, "the runtime folder belongs to another user"};
    }
    if ((info.st_mode & 077) != 0) {
        return {std::nullopt, "the runtime folder is open to other users"};
    }
    return {folder, {}};
}

InstancePaths instancePaths(const std::filesystem::path& runtimeFolder) {
    return {runtimeFolder / (std::string(kSingleInstanceName) + ".lock"),
            runtimeFolder / (std::string(kSingleInstanceName) + ".sock")};
}

InstanceLock::InstanceLock(const std::filesystem::path& lockFile) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = errnoText("cannot open the instance lock");
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::acquired;
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::heldElsewhere;
    } else {
        error_ = errnoText("cannot take the instance lock");
    }
    ::close(fd_);
    fd_ = -1;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int connectToRunningInstance(const std::filesystem::path& socketFile) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketFile.string();
    if (path.size() >= sizeof(address.sun_path)) {
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    ucred peer{};
    socklen_t length = sizeof(peer);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void sendFrame(int fd, const ForwardFrame& frame, std::chrono::milliseconds timeout) {
    const Deadline deadline = std::chrono::steady_clock::now() + timeout;
    const auto bytes = encodeFrame(frame);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!waitFor(fd, POLLOUT, deadline)) {
            return;
        }
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                continue;
            }
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
    if (!waitFor(fd, POLLIN, deadline)) {
        return;
    }
    std::uint8_t answer = 0;
    [[maybe_unused]] const ssize_t n = ::recv(fd, &answer, 1, MSG_DONTWAIT);
}

std::vector<ForwardFrame> framesForSecondStart(const std::vector<std::string>& arguments) {
    if (const std::string* link = firstDriveShareLink(arguments)) {
        return {ForwardFrame{kDriveShareLinkTag, *link}};
    }
    std::vector<ForwardFrame> frames;
    std::string files = joinFileArguments(arguments);
    if (!files.empty()) {
        frames.push_back(ForwardFrame{kFileListTag, std::move(files)});
    }
    ForwardFrame activate{kActivateTag, {}};
    for (const auto& argument : arguments) {
        if (startsWithOurScheme(argument)) {
            activate.data = argument;
            break;
        }
    }
    frames.push_back(std::move(activate));
    return frames;
}

bool forwardArgumentsToRunningInstance(const std::filesystem::path& socketFile,
                                       const std::vector<std::string>& arguments,
                                       std::chrono::milliseconds timeout) {
    const int fd = connectToRunningInstance(socketFile);
    if (fd < 0) {
        return false;
    }
    for (const auto& frame : framesForSecondStart(arguments)) {
        sendFrame(fd, frame, timeout);
    }
    ::close(fd);
    return true;
}

}  // namespace quorvel::runner
