#include "core/jobs/background_job_service.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

namespace quorvel::jobs {

struct BackgroundJobService::State {
    State(std::shared_ptr<BackgroundJobStore> storeIn, Scheduler& schedulerIn, JobClock clockIn)
        : store(std::move(storeIn)), scheduler(schedulerIn), clock(std::move(clockIn)), changes(schedulerIn) {}

    std::shared_ptr<BackgroundJobStore> store;
    Scheduler& scheduler;
    JobClock clock;
    StreamController<std::vector<BackgroundJob>> changes;
    std::vector<BackgroundJob> jobs;  // newest first
};

BackgroundJobService::BackgroundJobService(std::shared_ptr<BackgroundJobStore> store, Scheduler& scheduler,
                                           JobClock clock)
    : state_(std::make_shared<State>(std::move(store), scheduler, std::move(clock))) {}

BackgroundJobService::~BackgroundJobService() {
    state_->changes.close();
}

namespace {

// Writes the list as it stands now; once written, publishes the list as it stands then.
template <class StatePtr>
Future<void> writeAndPublish(const StatePtr& state) {
    Future<void> written;
    try {
        written = state->store->writeJobs(state->jobs);
    } catch (...) {
        return makeFailedFuture<void>(state->scheduler, std::current_exception());
    }
    return written.then([state] {
        if (!state->changes.isClosed()) {
            state->changes.add(state->jobs);
        }
    });
}

}  // namespace

Future<void> BackgroundJobService::load() {
    Future<std::vector<BackgroundJob>> read;
    try {
        read = state_->store->readJobs();
    } catch (...) {
        return makeFailedFuture<void>(state_->scheduler, std::current_exception());
    }
    return read.then([state = state_](const std::vector<BackgroundJob>& stored) {
        const JobDateTime now = state->clock.read().local;
        std::vector<BackgroundJob> repaired;
        repaired.reserve(stored.size());
        for (const BackgroundJob& job : stored) {
            repaired.push_back(recover(job, now));
        }
        state->jobs = std::move(repaired);
        return writeAndPublish(state);
    });
}

std::vector<BackgroundJob> BackgroundJobService::jobs() const {
    return state_->jobs;
}

Stream<std::vector<BackgroundJob>> BackgroundJobService::changes() const {
    return state_->changes.stream();
}

Future<BackgroundJob> BackgroundJobService::enqueue(BackgroundJobType type, std::string_view description,
                                                    const JobPayload& payload) {
    const JobClock::Reading now = state_->clock.read();
    std::string id = std::string(backgroundJobTypeName(type)) + "-" +
                     std::to_string(now.instant.time_since_epoch().count());
    BackgroundJob job = BackgroundJob::create(description, payload, type, std::move(id), now.local);
    state_->jobs.insert(state_->jobs.begin(), job);
    return writeAndPublish(state_).then([job] { return job; });
}

template <class Change>
Future<BackgroundJob> BackgroundJobService::changeJob(std::string_view id, Change change) {
    auto& jobs = state_->jobs;
    const auto found = std::find_if(jobs.begin(), jobs.end(), [id](const BackgroundJob& job) { return job.id == id; });
    if (found == jobs.end()) {
        return makeFailedFuture<BackgroundJob>(state_->scheduler, BackgroundJobNotFound(std::string(id)));
    }
    const JobDateTime now = state_->clock.read().local;
    BackgroundJob changed = change(*found, now);
    *found = changed;
    return writeAndPublish(state_).then([changed] { return changed; });
}

Future<BackgroundJob> BackgroundJobService::start(std::string_view id) {
    return changeJob(id, [](const BackgroundJob& job, JobDateTime now) {
        if (isTerminalJobStatus(job.status)) {
            return job;
        }
        BackgroundJobChange change;
        change.status = BackgroundJobStatus::running;
        change.progress = job.progress == 0 ? 1 : job.progress;
        change.startedAt = job.startedAt.value_or(now);
        change.clearNextRetryAt = true;
        return job.copyWith(now, change);
    });
}

Future<BackgroundJob> BackgroundJobService::updateProgress(std::string_view id, int progress) {
    return changeJob(id, [progress](const BackgroundJob& job, JobDateTime now) {
        if (isTerminalJobStatus(job.status)) {
            return job;
        }
        BackgroundJobChange change;
        change.progress = std::clamp(progress, 0, BackgroundJob::kCompleteProgress);
        return job.copyWith(now, change);
    });
}

Future<BackgroundJob> BackgroundJobService::succeed(std::string_view id) {
    return changeJob(id, [](const BackgroundJob& job, JobDateTime now) {
        BackgroundJobChange change;
        change.status = BackgroundJobStatus::succeeded;
        change.progress = BackgroundJob::kCompleteProgress;
        change.completedAt = now;
        change.clearLastError = true;
        change.clearNextRetryAt = true;
        return job.copyWith(now, change);
    });
}

Future<BackgroundJob> BackgroundJobService::fail(std::string_view id, std::string_view error) {
    return changeJob(id, [error = std::string(error)](const BackgroundJob& job, JobDateTime now) {
        // A stored count at the top of the range stays there instead of wrapping.
        const int attempt = job.attemptCount == std::numeric_limits<int>::max() ? job.attemptCount
                                                                                 : job.attemptCount + 1;
        BackgroundJobChange change;
        change.attemptCount = attempt;
        change.lastError = error;
        if (attempt < job.maxAttempts) {
            change.status = BackgroundJobStatus::retrying;
            change.nextRetryAt = now + BackgroundJob::retryDelayForAttempt(attempt);
        } else {
            change.status = BackgroundJobStatus::failed;
            change.completedAt = now;
            change.clearNextRetryAt = true;
        }
        return job.copyWith(now, change);
    });
}

BackgroundJob BackgroundJobService::recover(const BackgroundJob& job, JobDateTime now) {
    if (job.status != BackgroundJobStatus::running && job.status != BackgroundJobStatus::retrying) {
        return job;
    }
    BackgroundJobChange change;
    if (job.attemptCount >= job.maxAttempts) {
        change.status = BackgroundJobStatus::failed;
        change.lastError = job.lastError.value_or(std::string(kInterruptedNote));
        change.completedAt = now;
        change.clearNextRetryAt = true;
    } else {
        change.status = BackgroundJobStatus::retrying;
        change.lastError = std::string(kRecoveredNote);
        change.nextRetryAt = now;
    }
    return job.copyWith(now, change);
}

}  // namespace quorvel::jobs
