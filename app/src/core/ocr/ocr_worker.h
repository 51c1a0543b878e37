#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quorvel {

// One background thread that runs jobs in the order given, so slow recognition never runs on
// the UI thread. Destroying the worker lets the job under way finish, drops the jobs still
// queued (destroying them unrun) and joins the thread.
class OcrWorker {
public:
    using Job = std::function<void()>;

    OcrWorker();
    OcrWorker(const OcrWorker&) = delete;
    OcrWorker& operator=(const OcrWorker&) = delete;
    ~OcrWorker();

    // Thread-safe. A job must not throw; wrap its body.
    void submit(Job job);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts after the members above exist
};

}  // namespace quorvel
