#include "core/jobs/job_clock.h"

#include <ctime>
#include <utility>

namespace quorvel::jobs {
namespace {

std::chrono::seconds systemUtcOffsetAt(JobClock::Instant instant) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(instant));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return std::chrono::seconds(0);
    }
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace

JobClock JobClock::system() {
    return JobClock{[] { return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()); },
                    systemUtcOffsetAt};
}

JobClock JobClock::withFixedOffset(std::function<Instant()> now, std::chrono::seconds utcOffset) {
    return JobClock{std::move(now), [utcOffset](Instant) { return utcOffset; }};
}

JobClock::Reading JobClock::read() const {
    const Instant instant = now();
    const auto local = std::chrono::local_time<std::chrono::microseconds>(instant.time_since_epoch() + utcOffsetAt(instant));
    return Reading{instant, JobDateTime::local(local)};
}

}  // namespace quorvel::jobs
