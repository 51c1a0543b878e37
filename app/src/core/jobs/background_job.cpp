#include "core/jobs/background_job.h"

#include <algorithm>
#include <utility>

namespace quorvel::jobs {
namespace {

constexpr std::array<std::string_view, kBackgroundJobTypes.size()> kTypeNames{
    "upload", "ocr", "pdfConversion", "compression", "aiAnalysis", "signatureSend", "workflowAction"};
constexpr std::array<std::string_view, kBackgroundJobStatuses.size()> kStatusNames{
    "queued", "running", "succeeded", "failed", "cancelled", "retrying"};

}  // namespace

std::string_view backgroundJobTypeName(BackgroundJobType type) {
    return kTypeNames.at(static_cast<std::size_t>(type));
}

std::string_view backgroundJobStatusName(BackgroundJobStatus status) {
    return kStatusNames.at(static_cast<std::size_t>(status));
}

std::optional<BackgroundJobType> backgroundJobTypeNamed(std::string_view name) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        if (kTypeNames[i] == name) {
            return kBackgroundJobTypes[i];
        }
    }
    return std::nullopt;
}

std::optional<BackgroundJobStatus> backgroundJobStatusNamed(std::string_view name) {
    for (std::size_t i = 0; i < kStatusNames.size(); ++i) {
        if (kStatusNames[i] == name) {
            return kBackgroundJobStatuses[i];
        }
    }
    return std::nullopt;
}

bool isTerminalJobStatus(BackgroundJobStatus status) {
    return status == BackgroundJobStatus::succeeded || status == BackgroundJobStatus::failed ||
           status == BackgroundJobStatus::cancelled;
}

BackgroundJob BackgroundJob::create(std::string_view description, const JobPayload& payload, BackgroundJobType type,
                                    std::string id, JobDateTime now) {
    BackgroundJob job;
    job.id = std::move(id);
    job.type = type;
    job.status = BackgroundJobStatus::queued;
    job.payload = JobPayload::object();
    job.payload["description"] = std::string(description);
    if (payload.is_object()) {
        for (const auto& [key, value] : payload.items()) {
            job.payload[key] = value;
        }
    }
    job.createdAt = now;
    job.updatedAt = now;
    return job;
}

BackgroundJob BackgroundJob::copyWith(JobDateTime updatedAtValue, const BackgroundJobChange& change) const {
    BackgroundJob next = *this;
    next.updatedAt = updatedAtValue;
    if (change.status) {
        next.status = *change.status;
    }
    if (change.progress) {
        next.progress = *change.progress;
    }
    if (change.clearLastError) {
        next.lastError.reset();
    } else if (change.lastError) {
        next.lastError = change.lastError;
    }
    if (change.attemptCount) {
        next.attemptCount = *change.attemptCount;
    }
    if (change.startedAt) {
        next.startedAt = change.startedAt;
    }
    if (change.completedAt) {
        next.completedAt = change.completedAt;
    }
    if (change.clearNextRetryAt) {
        next.nextRetryAt.reset();
    } else if (change.nextRetryAt) {
        next.nextRetryAt = change.nextRetryAt;
    }
    return next;
}

bool BackgroundJob::canRetry() const {
    return attemptCount < maxAttempts && !isTerminalJobStatus(status);
}

std::chrono::seconds BackgroundJob::retryDelayForAttempt(int attempt) {
    const int exponent = std::max(attempt, 1) - 1;
    // 5 s × 2^6 is already past the cap; stopping there keeps the shift small.
    if (exponent >= 6) {
        return kLongestRetryDelay;
    }
    return std::min(kFirstRetryDelay * (1 << exponent), kLongestRetryDelay);
}

}  // namespace quorvel::jobs
