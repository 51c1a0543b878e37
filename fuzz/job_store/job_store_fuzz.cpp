// The stored job list as the preferences hold it: any text must decode without crashing, every
// job it yields must read back after being written, and a written list must stay as it is when
// read and written again (JSON has no infinity, so a first write may turn one into null).
#include "core/jobs/stored_job_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quorvel::jobs::StoredJobList stored = quorvel::jobs::decodeStoredJobs(text);
    if (stored.unreadable) {
        if (!stored.jobs.empty() || !stored.problems.empty()) {
            std::abort();
        }
        return 0;
    }
    const std::string written = quorvel::jobs::encodeStoredJobs(stored.jobs);
    const quorvel::jobs::StoredJobList again = quorvel::jobs::decodeStoredJobs(written);
    if (again.unreadable || !again.problems.empty() || again.jobs.size() != stored.jobs.size() ||
        quorvel::jobs::encodeStoredJobs(again.jobs) != written) {
        std::abort();
    }
    return 0;
}
