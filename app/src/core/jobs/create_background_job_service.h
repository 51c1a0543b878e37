#pragma once

#include <chrono>
#include <memory>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/jobs/background_job_service.h"
#include "core/jobs/job_clock.h"
#include "core/preferences/preferences_store.h"

namespace quorvel::jobs {

// How long start-up waits for the stored job list before it runs without one.
inline constexpr std::chrono::seconds kBootJobServiceTimeLimit{2};

// A service over the job list kept in `preferences` (kBackgroundJobsPreferenceKey), loaded.
// Fails when the preferences store does. `preferences` must outlive the service.
Future<std::shared_ptr<BackgroundJobService>> createBackgroundJobService(PreferencesStore& preferences,
                                                                         Scheduler& scheduler,
                                                                         JobClock clock = JobClock::system());

// The start-up step: createBackgroundJobService, waited for at most kBootJobServiceTimeLimit; when
// it fails or is late, a loaded service over a new InMemoryBackgroundJobStore, used until the
// application exits (the stored list stays as it was for the next run). Never fails, logs nothing.
Future<std::shared_ptr<BackgroundJobService>> createBootBackgroundJobService(PreferencesStore& preferences,
                                                                             Scheduler& scheduler,
                                                                             JobClock clock = JobClock::system());

}  // namespace quorvel::jobs
