#pragma once

// What screens call before and around their actions: the offline guard's answer, the refusal
// notice, tracked background jobs and the recovery notice after a failed step.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/async/future.h"
#include "core/async/task.h"
#include "core/jobs/background_job.h"
#include "core/jobs/background_job_service.h"
#include "core/jobs/background_job_service_provider.h"
#include "core/offline/offline_action_resolution.h"
#include "core/offline/offline_feature.h"
#include "core/offline/retry_recovery_message.h"
#include "core/offline/survival_notices.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_listenable.h"
#include "core/providers/ref.h"

namespace quorvel::offline {

namespace detail {

// The warning "SurvivalActionRunner.runJob failed" with the error.
void logRunJobFailure(const std::exception_ptr& error);
// A job record that could not be written; the action's own outcome still stands.
void logTrackingFailure(const std::exception_ptr& error);
// The person-facing text a failed job keeps.
std::string jobFailureText(const std::exception_ptr& error);

template <class T>
Task<T> runTrackedJob(std::shared_ptr<jobs::BackgroundJobService> service, Future<jobs::BackgroundJob> enqueued,
                      std::function<Future<T>()> action) {
    std::optional<std::string> jobId;
    try {
        const jobs::BackgroundJob job = co_await enqueued;
        jobId = job.id;
        co_await service->start(*jobId);
    } catch (...) {
        logTrackingFailure(std::current_exception());
    }

    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> result;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await action();
            result.emplace();
        } else {
            result.emplace(co_await action());
        }
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        logRunJobFailure(failure);
        if (jobId) {
            try {
                co_await service->fail(*jobId, jobFailureText(failure));
            } catch (...) {
                logTrackingFailure(std::current_exception());
            }
        }
        std::rethrow_exception(failure);
    }
    if (jobId) {
        try {
            co_await service->succeed(*jobId);
        } catch (...) {
            logTrackingFailure(std::current_exception());
        }
    }
    if constexpr (!std::is_void_v<T>) {
        co_return std::move(*result);
    }
}

}  // namespace detail

// Made from the provider container of a screen or from a provider's Ref; it reads providers
// through that one reader at each call. Use on the UI thread.
class SurvivalActionRunner {
public:
    // The container must outlive the runner.
    explicit SurvivalActionRunner(ProviderContainer& container) : reader_(&container) {}
    explicit SurvivalActionRunner(Ref ref) : reader_(std::move(ref)) {}

    // The resolver's answer now (offlineActionResolverProvider).
    OfflineActionResolution guard(OfflineActionType action, QuorvelOfflineFeature feature) const;

    // False when the action may go ahead. Otherwise shows the resolution's message as a notice
    // that closes by itself and answers true: the caller must not run the action.
    bool showBlockedIfNeeded(SurvivalNotices& notices, OfflineActionType action, QuorvelOfflineFeature feature) const;

    // Runs `action` (returning Future<T>) as a tracked background job and gives its result.
    // The job is queued with the description and payload and started; then the action runs and
    // the job is marked succeeded, or, on failure, the failure is logged, the job is marked
    // failed with the person-facing text of the error, and the failure is passed on. When the
    // job service cannot be read, the action simply runs. A job record that cannot be written
    // is logged and otherwise ignored: it never stops the action nor changes its outcome.
    // When tracked, an action that throws counts as a failed one; untracked, the throw leaves
    // runJob itself.
    template <class F>
    auto runJob(std::string_view description, F action, jobs::BackgroundJobType type,
                const jobs::JobPayload& payload = jobs::JobPayload::object()) const {
        using T = typename std::invoke_result_t<F&>::ValueType;
        std::shared_ptr<jobs::BackgroundJobService> service;
        try {
            service = read(jobs::backgroundJobServiceProvider);
        } catch (...) {
            service = nullptr;
        }
        if (!service) {
            return Future<T>(action());
        }
        Future<jobs::BackgroundJob> enqueued = service->enqueue(type, description, payload);
        Scheduler& scheduler = enqueued.scheduler();
        return detail::runTrackedJob<T>(std::move(service), std::move(enqueued),
                                        std::function<Future<T>()>(std::move(action)))
            .start(scheduler);
    }

    // Shows the recovery notice for the failed `operation`; `retry` runs when the person presses
    // the notice's retry action (offered for time-outs, rate limits, cancellations and unknown
    // failures).
    void showRecovery(SurvivalNotices& notices, const std::exception_ptr& error, std::function<void()> retry,
                      RecoveryOperation operation) const;

private:
    template <Listenable L>
    typename L::Value read(const L& listenable) const {
        if (ProviderContainer* const* container = std::get_if<ProviderContainer*>(&reader_)) {
            return (*container)->read(listenable);
        }
        return std::get<Ref>(reader_).read(listenable);
    }

    std::variant<ProviderContainer*, Ref> reader_;
};

// The runner of a screen's container, or of a provider's Ref.
inline SurvivalActionRunner survival(ProviderContainer& container) { return SurvivalActionRunner(container); }
inline SurvivalActionRunner survival(const Ref& ref) { return SurvivalActionRunner(ref); }

}  // namespace quorvel::offline
