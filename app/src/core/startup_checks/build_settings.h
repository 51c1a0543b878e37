#pragma once

#include <string_view>

namespace quorvel::startup_checks {

// The address of the cloud conversion service this build was given (the CMake cache value
// QUORVEL_CLOUD_RUN_URL); empty when none was.
std::string_view builtCloudRunUrl();

}  // namespace quorvel::startup_checks
