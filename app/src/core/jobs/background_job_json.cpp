#include "core/jobs/background_job_json.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace quorvel::jobs {
namespace {

using Json = nlohmann::ordered_json;

Json dateOrNull(const std::optional<JobDateTime>& date) {
    return date ? Json(date->toIso8601()) : Json(nullptr);
}

const Json* field(const Json& record, std::string_view key) {
    const auto found = record.find(std::string(key));
    return found == record.end() ? nullptr : &*found;
}

const std::string& requiredText(const Json& record, std::string_view key) {
    const Json* value = field(record, key);
    if (value == nullptr || !value->is_string() || value->get_ref<const std::string&>().empty()) {
        throw BackgroundJobFormatError("Background job is missing required field \"" + std::string(key) + "\".");
    }
    return value->get_ref<const std::string&>();
}

JobDateTime parseDate(std::string_view key, const std::string& text) {
    if (auto date = JobDateTime::parse(text)) {
        return *date;
    }
    throw BackgroundJobFormatError("Background job field \"" + std::string(key) + "\" is not an ISO-8601 date.");
}

std::optional<JobDateTime> optionalDate(const Json& record, std::string_view key) {
    const Json* value = field(record, key);
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    return parseDate(key, value->is_string() ? value->get_ref<const std::string&>() : value->dump());
}

int countField(const Json& record, std::string_view key, int fallback) {
    const Json* value = field(record, key);
    if (value == nullptr || value->is_null()) {
        return fallback;
    }
    if (!value->is_number()) {
        throw std::invalid_argument("Background job field \"" + std::string(key) + "\" is not a number.");
    }
    if (value->is_number_integer()) {
        // Both signed and unsigned storage, compared without narrowing.
        if (value->is_number_unsigned()) {
            const auto unsignedValue = value->get<std::uint64_t>();
            if (unsignedValue <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                return static_cast<int>(unsignedValue);
            }
        } else {
            const auto signedValue = value->get<std::int64_t>();
            if (signedValue >= std::numeric_limits<int>::min() && signedValue <= std::numeric_limits<int>::max()) {
                return static_cast<int>(signedValue);
            }
        }
    } else {
        const double truncated = std::trunc(value->get<double>());
        if (truncated >= static_cast<double>(std::numeric_limits<int>::min()) &&
            truncated <= static_cast<double>(std::numeric_limits<int>::max())) {
            return static_cast<int>(truncated);
        }
    }
    throw std::invalid_argument("Background job field \"" + std::string(key) + "\" is out of range.");
}

}  // namespace

Json backgroundJobToJson(const BackgroundJob& job) {
    Json record = Json::object();
    record["id"] = job.id;
    record["type"] = std::string(backgroundJobTypeName(job.type));
    record["status"] = std::string(backgroundJobStatusName(job.status));
    record["payload"] = job.payload.is_object() ? job.payload : Json::object();
    record["progress"] = job.progress;
    record["lastError"] = job.lastError ? Json(*job.lastError) : Json(nullptr);
    record["attemptCount"] = job.attemptCount;
    record["maxAttempts"] = job.maxAttempts;
    record["createdAt"] = job.createdAt.toIso8601();
    record["updatedAt"] = job.updatedAt.toIso8601();
    record["startedAt"] = dateOrNull(job.startedAt);
    record["completedAt"] = dateOrNull(job.completedAt);
    record["nextRetryAt"] = dateOrNull(job.nextRetryAt);
    return record;
}

BackgroundJob backgroundJobFromJson(const Json& record) {
    if (!record.is_object()) {
        throw std::invalid_argument("A background job record must be a JSON object.");
    }
    BackgroundJob job;
    job.id = requiredText(record, "id");
    const std::string& typeName = requiredText(record, "type");
    const std::string& statusName = requiredText(record, "status");
    const std::string& createdAt = requiredText(record, "createdAt");
    const std::string& updatedAt = requiredText(record, "updatedAt");

    const auto type = backgroundJobTypeNamed(typeName);
    if (!type) {
        throw std::invalid_argument("No BackgroundJobType is named \"" + typeName + "\".");
    }
    job.type = *type;
    const auto status = backgroundJobStatusNamed(statusName);
    if (!status) {
        throw std::invalid_argument("No BackgroundJobStatus is named \"" + statusName + "\".");
    }
    job.status = *status;
    job.createdAt = parseDate("createdAt", createdAt);
    job.updatedAt = parseDate("updatedAt", updatedAt);
    job.startedAt = optionalDate(record, "startedAt");
    job.completedAt = optionalDate(record, "completedAt");
    job.nextRetryAt = optionalDate(record, "nextRetryAt");

    // JSON object keys are always text, so an object is taken as it is.
    const Json* payload = field(record, "payload");
    job.payload = payload != nullptr && payload->is_object() ? *payload : Json::object();

    job.progress = countField(record, "progress", 0);
    job.attemptCount = countField(record, "attemptCount", 0);
    job.maxAttempts = countField(record, "maxAttempts", BackgroundJob::kDefaultMaxAttempts);

    const Json* lastError = field(record, "lastError");
    if (lastError != nullptr && !lastError->is_null()) {
        if (!lastError->is_string()) {
            throw std::invalid_argument("Background job field \"lastError\" is not text.");
        }
        job.lastError = lastError->get<std::string>();
    }
    return job;
}

}  // namespace quorvel::jobs
