#pragma once

#include "core/async/future.h"

namespace quorvel::startup_checks {

// A camera held open by a capture screen.
class CameraController {
public:
    virtual ~CameraController() = default;

    // Releases the camera; may fail, for instance when it was released already.
    virtual Future<void> dispose() = 0;
};

}  // namespace quorvel::startup_checks
