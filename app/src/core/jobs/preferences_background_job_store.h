#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/jobs/background_job_store.h"
#include "core/logging/app_logger.h"
#include "core/preferences/preferences_store.h"

namespace quorvel::jobs {

// The preference that keeps the job list across runs.
inline constexpr std::string_view kBackgroundJobsPreferenceKey = "quorvel_background_jobs_v1";

// The job list in the preferences store, as one JSON text under one key (stored_job_list.h).
//
// Reading never fails on bad stored data: a key that holds no usable JSON array (or a value that
// is not text) is removed and reads as no jobs; records that cannot be read are left out with a
// warning, and the others are kept. Failures of the preferences store itself reach the caller.
class PreferencesBackgroundJobStore final : public BackgroundJobStore {
public:
    // The preferences store and the logger must outlive this store and every call in flight.
    explicit PreferencesBackgroundJobStore(PreferencesStore& preferences,
                                           std::string key = std::string(kBackgroundJobsPreferenceKey),
                                           AppLogger& logger = AppLogger::shared());

    Future<std::vector<BackgroundJob>> readJobs() override;
    // An empty list removes the key.
    Future<void> writeJobs(std::vector<BackgroundJob> jobs) override;

private:
    PreferencesStore& preferences_;
    std::string key_;
    AppLogger& logger_;
};

}  // namespace quorvel::jobs
