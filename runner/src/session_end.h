#pragma once

#include <chrono>

namespace quorvel::channels {
class MethodChannel;
}

namespace quorvel::runner {

// The whole wait for the application module's answer at session end, and the longest idle wait.
inline constexpr std::chrono::milliseconds kSessionEndLimit{4500};
inline constexpr std::chrono::milliseconds kSessionEndIdleWait{50};

// Runs the UI thread's queued work while the runner waits for the module's answer; the answer
// arrives through that same queue, so the wait must keep it moving rather than sleep.
class MessagePump {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~MessagePump() = default;
    virtual TimePoint now() const = 0;
    // Handles pending work, waiting at most `maxWait` for some to arrive. False when a request to
    // quit the main loop was seen; the pump must leave that request in place for the main loop.
    virtual bool processOnce(std::chrono::milliseconds maxWait) = 0;
};

enum class SessionEndOutcome { noChannel, answered, timedOut, quitRequested };

// Asks the module to exit for the reason "sessionEnd" on the lifecycle channel and keeps the
// pump running until any answer, the time limit, or a quit request.
SessionEndOutcome flushForSessionEnd(channels::MethodChannel* lifecycle, MessagePump& pump,
                                     std::chrono::milliseconds limit = kSessionEndLimit);

const char* toString(SessionEndOutcome outcome);

}  // namespace quorvel::runner
