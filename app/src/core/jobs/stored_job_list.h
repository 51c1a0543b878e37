#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/jobs/background_job.h"

namespace quorvel::jobs {

// Nesting of lists and maps that a stored record may reach (the record itself is level 1);
// deeper records are left out, so that no later copy or comparison recurses without bound.
inline constexpr std::size_t kMaxStoredRecordNesting = 64;

// What a stored job list text holds.
struct StoredJobList {
    // The records that read as jobs, in stored order.
    std::vector<BackgroundJob> jobs;
    // One line per record left out: "record <index>: <reason>" (index from 0).
    std::vector<std::string> problems;
    // The text as a whole is not a JSON array: nothing in it can be used.
    bool unreadable = false;
};

// Reads the JSON array of job records. A record that cannot be read is left out and named in
// `problems`; the others are kept. Never throws on bad input.
StoredJobList decodeStoredJobs(std::string_view text);

// The JSON array text of the jobs' records, in list order. Text that is not valid UTF-8 is
// written with replacement characters rather than failing.
std::string encodeStoredJobs(const std::vector<BackgroundJob>& jobs);

}  // namespace quorvel::jobs
