#pragma once

#include <string>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"

namespace quorvel::cloud_local {

// The failure of a server function called without a signed-in user.
inline cloud::CallableFailure unauthenticatedCall() {
    return cloud::CallableFailure(std::string(cloud::codes::kUnauthenticated),
                                  "The function must be called while authenticated.");
}

}  // namespace quorvel::cloud_local
