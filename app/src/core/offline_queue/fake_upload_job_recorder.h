#pragma once

#include "core/async/scheduler.h"
#include "core/offline_queue/upload_job_recorder.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

enum class FakeUploadJobState { queued, running, succeeded, failed };

// One job as the fake recorded it.
struct FakeUploadJob {
    std::string id;
    std::string description;
    nlohmann::json payload;
    FakeUploadJobState state = FakeUploadJobState::queued;
    int progress = 0;
    std::optional<std::string> error;
};

// Test double of the job history: keeps the jobs in memory (ids "upload-1", "upload-2", ...);
// every call can be made to fail.
class FakeUploadJobRecorder final : public UploadJobRecorder {
public:
    explicit FakeUploadJobRecorder(Scheduler& scheduler) : scheduler_(scheduler) {}

    // Null: calls succeed again.
    void failCallsWith(std::exception_ptr error) { failure_ = std::move(error); }

    const std::vector<FakeUploadJob>& jobs() const { return jobs_; }

    Future<std::string> enqueueUpload(const std::string& description, const nlohmann::json& payload) override;
    Future<void> start(const std::string& jobId) override;
    Future<void> updateProgress(const std::string& jobId, int progress) override;
    Future<void> succeed(const std::string& jobId) override;
    Future<void> fail(const std::string& jobId, const std::string& error) override;

private:
    template <class Change>
    Future<void> change(const std::string& jobId, Change apply);

    Scheduler& scheduler_;
    std::exception_ptr failure_;
    std::vector<FakeUploadJob> jobs_;
};

}  // namespace quorvel
