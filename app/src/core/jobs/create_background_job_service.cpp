#include "core/jobs/create_background_job_service.h"

#include <exception>
#include <utility>

#include "core/jobs/in_memory_background_job_store.h"
#include "core/jobs/preferences_background_job_store.h"

namespace quorvel::jobs {

Future<std::shared_ptr<BackgroundJobService>> createBackgroundJobService(PreferencesStore& preferences,
                                                                         Scheduler& scheduler, JobClock clock) {
    auto service = std::make_shared<BackgroundJobService>(std::make_shared<PreferencesBackgroundJobStore>(preferences),
                                                          scheduler, std::move(clock));
    return service->load().then([service] { return service; });
}

Future<std::shared_ptr<BackgroundJobService>> createBootBackgroundJobService(PreferencesStore& preferences,
                                                                             Scheduler& scheduler, JobClock clock) {
    Future<std::shared_ptr<BackgroundJobService>> stored;
    try {
        stored = createBackgroundJobService(preferences, scheduler, clock);
    } catch (...) {
        stored = makeFailedFuture<std::shared_ptr<BackgroundJobService>>(scheduler, std::current_exception());
    }
    return stored.timeoutOrFail(kBootJobServiceTimeLimit)
        .recover([](std::exception_ptr) { return std::shared_ptr<BackgroundJobService>(); })
        .then([&scheduler, clock = std::move(clock)](const std::shared_ptr<BackgroundJobService>& service)
                  -> Future<std::shared_ptr<BackgroundJobService>> {
            if (service) {
                return makeReadyFuture(scheduler, service);
            }
            auto fallback = std::make_shared<BackgroundJobService>(
                std::make_shared<InMemoryBackgroundJobStore>(scheduler), scheduler, clock);
            return fallback->load().then([fallback] { return fallback; });
        });
}

}  // namespace quorvel::jobs
