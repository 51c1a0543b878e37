#include "core/jobs/preferences_background_job_store.h"

#include <utility>
#include <variant>

#include "core/jobs/stored_job_list.h"

namespace quorvel::jobs {

PreferencesBackgroundJobStore::PreferencesBackgroundJobStore(PreferencesStore& preferences, std::string key,
                                                             AppLogger& logger)
    : preferences_(preferences), key_(std::move(key)), logger_(logger) {}

Future<std::vector<BackgroundJob>> PreferencesBackgroundJobStore::readJobs() {
    PreferencesStore& preferences = preferences_;
    const std::string key = key_;
    AppLogger& logger = logger_;
    Future<std::optional<PreferenceValue>> read = preferences_.get(key_);
    Scheduler& scheduler = read.scheduler();
    return read.then(
        [&preferences, &scheduler, key, &logger](const std::optional<PreferenceValue>& value)
            -> Future<std::vector<BackgroundJob>> {
            if (!value) {
                return makeReadyFuture(scheduler, std::vector<BackgroundJob>{});
            }
            const std::string* text = std::get_if<std::string>(&*value);
            if (text != nullptr && text->empty()) {
                return makeReadyFuture(scheduler, std::vector<BackgroundJob>{});
            }
            StoredJobList stored = text != nullptr ? decodeStoredJobs(*text) : StoredJobList{{}, {}, true};
            if (stored.unreadable) {
                // Nothing in it can be used; removing it lets the next start begin clean.
                return preferences.remove(key).then([] { return std::vector<BackgroundJob>{}; });
            }
            if (!stored.problems.empty()) {
                logger.warning("[BackgroundJobs] " + std::to_string(stored.problems.size()) +
                                   " stored job(s) could not be read and were left out",
                               stored.problems.front());
            }
            return makeReadyFuture(scheduler, std::move(stored.jobs));
        });
}

Future<void> PreferencesBackgroundJobStore::writeJobs(std::vector<BackgroundJob> jobs) {
    if (jobs.empty()) {
        return preferences_.remove(key_);
    }
    return preferences_.setString(key_, encodeStoredJobs(jobs));
}

}  // namespace quorvel::jobs
