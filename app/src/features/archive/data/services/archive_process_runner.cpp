#include "features/archive/data/services/archive_process_runner.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "features/archive/data/services/archive_errors.h"
#include "zip/zip_names.h"
#include "posix/unique_fd.h"

extern char** environ;

namespace quorvel::archive {
namespace {

constexpr std::size_t kReadBytes = 65536;
// A line longer than this is handed on in parts, so one endless line cannot fill memory.
constexpr std::size_t kMaxLineBytes = 65536;
// After the program ended, how long its output pipes may stay open (held by its own children).
constexpr std::chrono::seconds kDrainGrace{2};

struct Pipe {
    posix::UniqueFd read;
    posix::UniqueFd write;
};

bool makePipe(Pipe& pipe) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    pipe.read = posix::UniqueFd(fds[0]);
    pipe.write = posix::UniqueFd(fds[1]);
    return true;
}

std::vector<std::string> environmentWith(const ArchiveProcessRunner::Environment& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos && extra.count(text.substr(0, equals)) != 0) {
            continue;
        }
        entries.push_back(text);
    }
    for (const auto& [key, value] : extra) {
        entries.push_back(key + "=" + value);
    }
    return entries;
}

// Splits standard error into lines and keeps the tail of its text.
class StderrCollector {
public:
    explicit StderrCollector(const std::function<void(const std::string&)>& onLine) : onLine_(onLine) {}

    void add(std::span<const std::uint8_t> bytes) {
        for (const std::uint8_t byte : bytes) {
            if (byte == '\n') {
                emit();
            } else {
                partial_.push_back(byte);
                if (partial_.size() >= kMaxLineBytes) {
                    emit();
                }
            }
        }
    }

    void finish() {
        if (!partial_.empty()) {
            emit();
        }
    }

    std::string text() const { return text_; }

private:
    void emit() {
        if (!partial_.empty() && partial_.back() == '\r') {
            partial_.pop_back();
        }
        const std::string line = zip::decodeUtf8Lenient(partial_);
        partial_.clear();
        if (onLine_) {
            onLine_(line);
        }
        text_ += line;
        text_ += '\n';
        if (text_.size() > kStderrKeepChars) {
            std::size_t cut = text_.size() - kStderrTailChars;
            while (cut < text_.size() && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) {
                ++cut;  // never start inside a UTF-8 sequence
            }
            text_.erase(0, cut);
        }
    }

    const std::function<void(const std::string&)>& onLine_;
    std::vector<std::uint8_t> partial_;
    std::string text_;
};

}  // namespace

const IoArchiveProcessRunner& IoArchiveProcessRunner::standard() {
    static const IoArchiveProcessRunner runner;
    return runner;
}

ArchiveProcessResult IoArchiveProcessRunner::run(const std::string& executable,
                                                 const std::vector<std::string>& arguments,
                                                 const std::optional<Environment>& environment,
                                                 std::size_t outputLimit, std::chrono::milliseconds timeout,
                                                 const std::function<bool()>& shouldStop,
                                                 const std::function<void(const std::string&)>& onStderrLine) const {
    Pipe in;
    Pipe out;
    Pipe err;
    if (!makePipe(in) || !makePipe(out) || !makePipe(err)) {
        throw std::logic_error("stdio is not connected");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read.get(), 0);
    posix_spawn_file_actions_adddup2(&actions, out.write.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.write.get(), 2);

    std::vector<std::string> argStorage;
    argStorage.push_back(executable);
    argStorage.insert(argStorage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& arg : argStorage) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envStorage = environment ? environmentWith(*environment) : std::vector<std::string>{};
    std::vector<char*> envp;
    for (auto& entry : envStorage) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(),
                                      environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw ArchiveFileError::fromErrno(executable, spawned);
    }
    in.read.reset();
    in.write.reset();  // the program gets no input
    out.write.reset();
    err.write.reset();

    ArchiveProcessResult result;
    StderrCollector stderrLines(onStderrLine);
    bool outOpen = true;
    bool errOpen = true;
    bool dropping = false;
    bool killed = false;
    bool exited = false;
    int status = 0;
    const auto kill = [&] {
        if (!killed && !exited) {
            killed = true;
            ::kill(pid, SIGKILL);
        }
    };
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + timeout;
    auto nextTick = start + kProcessPollInterval;
    std::optional<std::chrono::steady_clock::time_point> exitedAt;
    std::array<std::uint8_t, kReadBytes> buffer{};

    while (true) {
        std::vector<pollfd> fds;
        if (outOpen) {
            fds.push_back({out.read.get(), POLLIN, 0});
        }
        if (errOpen) {
            fds.push_back({err.read.get(), POLLIN, 0});
        }
        const auto now = std::chrono::steady_clock::now();
        auto wake = exited ? now + std::chrono::milliseconds(20) : std::min(nextTick, deadline);
        const auto waitMs = std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count());
        ::poll(fds.data(), fds.size(), static_cast<int>(waitMs));
        for (const auto& fd : fds) {
            if ((fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            const ssize_t n = ::read(fd.fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            const bool isOut = fd.fd == out.read.get();
            if (n <= 0) {
                (isOut ? outOpen : errOpen) = false;
                continue;
            }
            const std::span<const std::uint8_t> chunk(buffer.data(), static_cast<std::size_t>(n));
            if (isOut) {
                if (!dropping && result.stdoutBytes.size() + chunk.size() > outputLimit) {
                    dropping = true;
                    result.truncated = true;
                    kill();
                }
                if (!dropping) {
                    result.stdoutBytes.insert(result.stdoutBytes.end(), chunk.begin(), chunk.end());
                }
            } else {
                stderrLines.add(chunk);
            }
        }
        if (!exited) {
            const pid_t waited = ::waitpid(pid, &status, WNOHANG);
            if (waited == pid) {
                exited = true;
                exitedAt = std::chrono::steady_clock::now();
            }
        }
        if (exited && ((!outOpen && !errOpen) || std::chrono::steady_clock::now() - *exitedAt > kDrainGrace)) {
            break;
        }
        if (!exited) {
            const auto later = std::chrono::steady_clock::now();
            if (later >= deadline && !killed) {
                result.timedOut = true;
                kill();
            }
            if (later >= nextTick) {
                nextTick = later + kProcessPollInterval;
                if (shouldStop && shouldStop()) {
                    kill();
                }
            }
        }
    }
    stderrLines.finish();
    result.stderrText = stderrLines.text();
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.exitCode = -WTERMSIG(status);
    }
    return result;
}

}  // namespace quorvel::archive
