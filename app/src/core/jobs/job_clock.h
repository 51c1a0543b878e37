#pragma once

#include <chrono>
#include <functional>

#include "core/jobs/job_date_time.h"

namespace quorvel::jobs {

// Where the job service reads the time: the current moment and the local zone's offset from UTC
// at a moment. Time stamps of jobs are local times; job ids count microseconds of the moment.
struct JobClock {
    using Instant = std::chrono::sys_time<std::chrono::microseconds>;

    std::function<Instant()> now;
    std::function<std::chrono::seconds(Instant)> utcOffsetAt;

    struct Reading {
        Instant instant;
        JobDateTime local;
    };

    // The system clock and the process's time zone.
    static JobClock system();
    // A given source of moments in a zone with a fixed offset (tests, tools).
    static JobClock withFixedOffset(std::function<Instant()> now, std::chrono::seconds utcOffset);

    Reading read() const;
};

}  // namespace quorvel::jobs
