#pragma once

#include <memory>
#include <stdexcept>

#include "core/jobs/background_job_service.h"
#include "core/providers/provider.h"

namespace quorvel::jobs {

// The application's job service. It has no usable default: start-up overrides it with the
// service it created (createBootBackgroundJobService). A caller that tracks an action as a job
// and cannot read it runs the action untracked.
inline const auto backgroundJobServiceProvider = Provider<std::shared_ptr<BackgroundJobService>>(
    "backgroundJobServiceProvider", [](Ref&) -> std::shared_ptr<BackgroundJobService> {
        throw std::logic_error("BackgroundJobService must be overridden at startup");
    });

}  // namespace quorvel::jobs
