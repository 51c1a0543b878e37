#include "core/offline_queue/fake_upload_job_recorder.h"

#include <algorithm>
#include <stdexcept>

namespace quorvel {

Future<std::string> FakeUploadJobRecorder::enqueueUpload(const std::string& description,
                                                         const nlohmann::json& payload) {
    if (failure_) {
        return makeFailedFuture<std::string>(scheduler_, failure_);
    }
    FakeUploadJob job;
    job.id = "upload-" + std::to_string(jobs_.size() + 1);
    job.description = description;
    job.payload = payload;
    jobs_.push_back(job);
    return makeReadyFuture(scheduler_, job.id);
}

template <class Change>
Future<void> FakeUploadJobRecorder::change(const std::string& jobId, Change apply) {
    if (failure_) {
        return makeFailedFuture<void>(scheduler_, failure_);
    }
    const auto found = std::find_if(jobs_.begin(), jobs_.end(), [&](const FakeUploadJob& job) { return job.id == jobId; });
    if (found == jobs_.end()) {
        return makeFailedFuture<void>(scheduler_, std::logic_error("Background job not found: " + jobId));
    }
    apply(*found);
    return makeReadyFuture(scheduler_);
}

Future<void> FakeUploadJobRecorder::start(const std::string& jobId) {
    return change(jobId, [](FakeUploadJob& job) { job.state = FakeUploadJobState::running; });
}

Future<void> FakeUploadJobRecorder::updateProgress(const std::string& jobId, int progress) {
    return change(jobId, [progress](FakeUploadJob& job) { job.progress = std::clamp(progress, 0, 100); });
}

Future<void> FakeUploadJobRecorder::succeed(const std::string& jobId) {
    return change(jobId, [](FakeUploadJob& job) {
        job.state = FakeUploadJobState::succeeded;
        job.progress = 100;
        job.error.reset();
    });
}

Future<void> FakeUploadJobRecorder::fail(const std::string& jobId, const std::string& error) {
    return change(jobId, [&error](FakeUploadJob& job) {
        job.state = FakeUploadJobState::failed;
        job.error = error;
    });
}

}  // namespace quorvel
