#pragma once

#include <functional>

namespace quorvel::runner {

// Turns SIGTERM and SIGHUP (how this desktop ends a session) into a call on the UI thread.
// Install once, after the Qt application exists.
void installSessionEndSignals(std::function<void()> onSessionEnd);

}  // namespace quorvel::runner
