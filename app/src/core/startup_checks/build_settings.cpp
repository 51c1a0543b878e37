#include "core/startup_checks/build_settings.h"

#ifndef QUORVEL_CLOUD_RUN_URL
#define QUORVEL_CLOUD_RUN_URL ""
#endif

namespace quorvel::startup_checks {

std::string_view builtCloudRunUrl() {
    return QUORVEL_CLOUD_RUN_URL;
}

}  // namespace quorvel::startup_checks
