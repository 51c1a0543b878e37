#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quorvel {

class AppErrorHandlers;
class Scheduler;

// What a worker thread sends when an error escaped its work.
struct WorkerErrorMessage {
    std::exception_ptr error;
    std::optional<std::string> stackTrace;
};

// Carries errors that escaped worker threads to the UI thread, where the error handlers log
// them. A message without an error is ignored.
class WorkerErrorListener {
public:
    // Both are borrowed and must outlive the listener.
    WorkerErrorListener(Scheduler& scheduler, AppErrorHandlers& handlers);
    WorkerErrorListener(const WorkerErrorListener&) = delete;
    WorkerErrorListener& operator=(const WorkerErrorListener&) = delete;
    // Messages still on their way to the UI thread are dropped.
    ~WorkerErrorListener();

    // Any thread.
    void send(WorkerErrorMessage message);

    // Wraps a worker's body: an error escaping it is sent here instead of ending the process. The
    // wrapper may outlive the listener (its errors are then dropped).
    std::function<void()> guard(std::function<void()> work);

private:
    struct Port;
    static void sendTo(const std::shared_ptr<Port>& port, WorkerErrorMessage message);

    std::shared_ptr<Port> port_;
};

// Installs the process's listener on the first call; later calls return it unchanged. Workers
// started before it find no listener (workerErrorListener() gives null) and report on stderr.
WorkerErrorListener& installWorkerErrorListener(Scheduler& scheduler, AppErrorHandlers& handlers);
// The process's listener, or null before installWorkerErrorListener.
WorkerErrorListener* workerErrorListener();

// Runs `work` on the calling (worker) thread; an error escaping it goes to the process's listener,
// or to stderr when none is installed.
void runGuardedWorker(const std::function<void()>& work) noexcept;

}  // namespace quorvel
