#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "forward_protocol.h"

namespace quorvel::runner {

inline constexpr const char* kSingleInstanceName = "com.quorvel.app.single_instance";
// Each frame a second start sends waits at most this long for the running instance.
inline constexpr std::chrono::milliseconds kForwardSendTimeout{3000};

// The user-only folder that holds the instance lock and the forwarding socket:
// $XDG_RUNTIME_DIR/quorvel, else /tmp/quorvel-<uid>. Created with mode 0700 when missing; an
// existing folder must be a real directory owned by this user and closed to everyone else.
// Returns nothing (with a reason) when no such folder can be had.
struct RuntimeFolderResult {
    std::optional<std::filesystem::path> folder;
    std::string error;
};
RuntimeFolderResult prepareRuntimeFolder();
RuntimeFolderResult prepareRuntimeFolder(const std::filesystem::path& folder);

struct InstancePaths {
    std::filesystem::path lockFile;
    std::filesystem::path socketFile;
};
InstancePaths instancePaths(const std::filesystem::path& runtimeFolder);

// An advisory lock held for the life of the first instance. The kernel drops it when the process
// dies, so a killed instance never blocks the next start.
class InstanceLock {
public:
    enum class State { acquired, heldElsewhere, failed };

    explicit InstanceLock(const std::filesystem::path& lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return state_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::failed;
    std::string error_;
};

// Connects to the running instance's socket; the peer must run as this user.
// Returns the connected descriptor or -1.
int connectToRunningInstance(const std::filesystem::path& socketFile);

// Sends one frame and waits for its one-byte answer, each within `timeout`. The answer is not
// needed: a slow or hung instance is abandoned when the time is up.
void sendFrame(int fd, const ForwardFrame& frame, std::chrono::milliseconds timeout);

// What a second start sends: only the first drive-share link when there is one; otherwise the
// file list (when not empty) followed by the activation, which carries the first link of our own
// URL scheme, if any.
std::vector<ForwardFrame> framesForSecondStart(const std::vector<std::string>& arguments);

// The whole hand-over of a second start. True when a running instance took the connection.
bool forwardArgumentsToRunningInstance(const std::filesystem::path& socketFile,
                                       const std::vector<std::string>& arguments,
                                       std::chrono::milliseconds timeout = kForwardSendTimeout);

}  // namespace quorvel::runner
