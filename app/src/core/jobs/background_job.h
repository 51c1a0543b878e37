#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/jobs/job_date_time.h"

namespace quorvel::jobs {

// Kinds of work a job stands for. Stored by name; the order is fixed.
enum class BackgroundJobType { upload, ocr, pdfConversion, compression, aiAnalysis, signatureSend, workflowAction };

// States of a job. Stored by name; the order is fixed. No operation of the service sets
// `cancelled`; it is accepted when read from storage.
enum class BackgroundJobStatus { queued, running, succeeded, failed, cancelled, retrying };

inline constexpr std::array<BackgroundJobType, 7> kBackgroundJobTypes{
    BackgroundJobType::upload,      BackgroundJobType::ocr,           BackgroundJobType::pdfConversion,
    BackgroundJobType::compression, BackgroundJobType::aiAnalysis,    BackgroundJobType::signatureSend,
    BackgroundJobType::workflowAction};
inline constexpr std::array<BackgroundJobStatus, 6> kBackgroundJobStatuses{
    BackgroundJobStatus::queued, BackgroundJobStatus::running,   BackgroundJobStatus::succeeded,
    BackgroundJobStatus::failed, BackgroundJobStatus::cancelled, BackgroundJobStatus::retrying};

// The member's name ("pdfConversion", "retrying").
std::string_view backgroundJobTypeName(BackgroundJobType type);
std::string_view backgroundJobStatusName(BackgroundJobStatus status);
// The member of exactly that name, else nothing.
std::optional<BackgroundJobType> backgroundJobTypeNamed(std::string_view name);
std::optional<BackgroundJobStatus> backgroundJobStatusNamed(std::string_view name);

// True for the states that start and updateProgress leave alone.
bool isTerminalJobStatus(BackgroundJobStatus status);

// The caller's data of a job: a JSON object whose entries keep their order.
using JobPayload = nlohmann::ordered_json;

// Fields to replace in BackgroundJob::copyWith; absent ones are kept.
struct BackgroundJobChange {
    std::optional<BackgroundJobStatus> status;
    std::optional<int> progress;
    std::optional<std::string> lastError;
    bool clearLastError = false;  // wins over lastError
    std::optional<int> attemptCount;
    std::optional<JobDateTime> startedAt;
    std::optional<JobDateTime> completedAt;
    std::optional<JobDateTime> nextRetryAt;
    bool clearNextRetryAt = false;  // wins over nextRetryAt
};

// One unit of work that a feature runs for the user, as the job list records it. A value: the
// service hands out copies and replaces jobs whole.
struct BackgroundJob {
    static constexpr int kDefaultMaxAttempts = 3;
    static constexpr int kCompleteProgress = 100;
    static constexpr std::chrono::seconds kFirstRetryDelay{5};
    static constexpr std::chrono::seconds kLongestRetryDelay{300};

    std::string id;
    BackgroundJobType type = BackgroundJobType::upload;
    BackgroundJobStatus status = BackgroundJobStatus::queued;
    JobPayload payload = JobPayload::object();
    int progress = 0;
    std::optional<std::string> lastError;
    int attemptCount = 0;  // failures reported so far
    int maxAttempts = kDefaultMaxAttempts;
    JobDateTime createdAt;
    JobDateTime updatedAt;
    std::optional<JobDateTime> startedAt;
    std::optional<JobDateTime> completedAt;
    std::optional<JobDateTime> nextRetryAt;

    // A queued job. Its payload holds "description" first, then the caller's entries in order, so
    // a caller's own "description" replaces the first one. A payload that is not an object adds
    // nothing.
    static BackgroundJob create(std::string_view description, const JobPayload& payload, BackgroundJobType type,
                                std::string id, JobDateTime now);

    // The same job (id, type, payload, maxAttempts, createdAt) changed as `change` says, with
    // updatedAt set. startedAt and completedAt cannot be cleared.
    BackgroundJob copyWith(JobDateTime updatedAt, const BackgroundJobChange& change) const;

    // Failures left and not finished.
    bool canRetry() const;

    // 5 s doubled per attempt after the first (attempts 0 and 1 give 5 s), at most 300 s.
    static std::chrono::seconds retryDelayForAttempt(int attempt);

    friend bool operator==(const BackgroundJob&, const BackgroundJob&) = default;
};

}  // namespace quorvel::jobs
