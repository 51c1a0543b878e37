#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "core/jobs/background_job.h"
#include "core/jobs/background_job_store.h"
#include "core/jobs/job_clock.h"

namespace quorvel::jobs {

// start, updateProgress, succeed or fail named a job that is not in the list.
class BackgroundJobNotFound : public std::logic_error {
public:
    explicit BackgroundJobNotFound(const std::string& id) : std::logic_error("Background job not found: " + id) {}
};

// The persisted list of background jobs. It runs no work itself: the code that owns a piece of
// work enqueues a job and reports its steps; the service records them, keeps the retry
// bookkeeping, stores the whole list after every change and then publishes it on `changes`.
// Nothing here acts on nextRetryAt: a retrying job waits for its owner.
//
// Each change is applied to the in-memory list at once, before any waiting, so overlapping calls
// never lose one another's changes; each write stores the list as it stands when the write
// begins. A failed write fails the call after the list has changed, and nothing is published
// for it. One shared instance lives for the whole run; use it on the scheduler's thread.
class BackgroundJobService {
public:
    // The scheduler must outlive the service and every call in flight.
    BackgroundJobService(std::shared_ptr<BackgroundJobStore> store, Scheduler& scheduler,
                         JobClock clock = JobClock::system());
    BackgroundJobService(const BackgroundJobService&) = delete;
    BackgroundJobService& operator=(const BackgroundJobService&) = delete;
    // Closes `changes`; calls in flight still finish their writes.
    ~BackgroundJobService();

    // Replaces the list with the stored one, repairs the jobs that the previous run left running
    // or retrying, writes the result back and publishes it. May be called again at any time.
    Future<void> load();

    // A copy of the current list, newest first.
    std::vector<BackgroundJob> jobs() const;

    // Every list after it was written.
    Stream<std::vector<BackgroundJob>> changes() const;

    // A queued job at the front of the list, with the id "<type name>-<microseconds since the
    // epoch>" (two jobs of one type in the same microsecond share an id; changes by that id
    // reach the newer one).
    Future<BackgroundJob> enqueue(BackgroundJobType type, std::string_view description,
                                  const JobPayload& payload = JobPayload::object());
    // Each answers the job as it stands after the change, or fails with BackgroundJobNotFound
    // (nothing changes then).
    // Running, unless finished (then unchanged); progress 1 when it was 0; the first start time
    // is kept; a due retry is cleared.
    Future<BackgroundJob> start(std::string_view id);
    // Progress clamped to 0..100, unless finished.
    Future<BackgroundJob> updateProgress(std::string_view id, int progress);
    // Succeeded at 100 %, error and retry cleared.
    Future<BackgroundJob> succeed(std::string_view id);
    // One more failure with `error` (a user-facing text): retrying after retryDelayForAttempt
    // while failures stay below maxAttempts, failed for good at the last.
    Future<BackgroundJob> fail(std::string_view id, std::string_view error);

    // The repair that load applies to a job interrupted by the end of a run, at `now`.
    static BackgroundJob recover(const BackgroundJob& job, JobDateTime now);

    static constexpr std::string_view kRecoveredNote = "Recovered after app restart. Waiting to retry.";
    static constexpr std::string_view kInterruptedNote = "Interrupted before completion.";

private:
    struct State;

    template <class Change>
    Future<BackgroundJob> changeJob(std::string_view id, Change change);

    std::shared_ptr<State> state_;
};

}  // namespace quorvel::jobs
