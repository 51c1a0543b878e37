#pragma once

#include <vector>

#include "core/async/scheduler.h"
#include "core/jobs/background_job_store.h"

namespace quorvel::jobs {

// Keeps the last written list in memory only (empty at first); it cannot fail, and its jobs are
// gone when it is. Start-up falls back to it when the stored list cannot be set up in time.
class InMemoryBackgroundJobStore final : public BackgroundJobStore {
public:
    // The scheduler must outlive the store.
    explicit InMemoryBackgroundJobStore(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<std::vector<BackgroundJob>> readJobs() override;
    Future<void> writeJobs(std::vector<BackgroundJob> jobs) override;

private:
    Scheduler& scheduler_;
    std::vector<BackgroundJob> jobs_;
};

}  // namespace quorvel::jobs
