#pragma once

#include <vector>

#include "core/async/future.h"
#include "core/jobs/background_job.h"

namespace quorvel::jobs {

// Where the job service keeps its list between runs. The service reads the whole list once when
// it loads and replaces it whole after every change.
class BackgroundJobStore {
public:
    virtual ~BackgroundJobStore() = default;

    virtual Future<std::vector<BackgroundJob>> readJobs() = 0;
    virtual Future<void> writeJobs(std::vector<BackgroundJob> jobs) = 0;
};

}  // namespace quorvel::jobs
