#include "core/jobs/in_memory_background_job_store.h"

#include <utility>

namespace quorvel::jobs {

Future<std::vector<BackgroundJob>> InMemoryBackgroundJobStore::readJobs() {
    return makeReadyFuture(scheduler_, jobs_);
}

Future<void> InMemoryBackgroundJobStore::writeJobs(std::vector<BackgroundJob> jobs) {
    jobs_ = std::move(jobs);
    return makeReadyFuture(scheduler_);
}

}  // namespace quorvel::jobs
