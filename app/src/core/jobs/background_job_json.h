#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/jobs/background_job.h"

namespace quorvel::jobs {

// A stored job record that cannot be read: a required field missing or empty, or a date that
// does not parse.
class BackgroundJobFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The record of a job: "id", "type", "status", "payload", "progress", "lastError",
// "attemptCount", "maxAttempts", "createdAt", "updatedAt", "startedAt", "completedAt",
// "nextRetryAt", in that order; absent values are null, dates ISO-8601 text.
nlohmann::ordered_json backgroundJobToJson(const BackgroundJob& job);

// Reads a record written by backgroundJobToJson, tolerating what older or hand-made records lack:
// - "id", "type", "status", "createdAt", "updatedAt" must be non-empty text, else
//   BackgroundJobFormatError "Background job is missing required field "<key>".";
// - "type" and "status" must name a member exactly, else std::invalid_argument;
// - dates must parse (JobDateTime::parse), else BackgroundJobFormatError; "startedAt",
//   "completedAt" and "nextRetryAt" may be null or absent, and a value that is not text is read
//   in its JSON text form;
// - "payload" is taken when it is an object, else it is empty;
// - "progress", "attemptCount" (default 0) and "maxAttempts" (default 3) may be null or absent; a
//   number is truncated toward zero; another kind of value, or a number outside the range of
//   int, throws std::invalid_argument;
// - "lastError" is text, null or absent, else std::invalid_argument.
// A value that is not an object throws std::invalid_argument.
BackgroundJob backgroundJobFromJson(const nlohmann::ordered_json& record);

}  // namespace quorvel::jobs
