#include "session_end.h"

#include <algorithm>
#include <memory>

#include "channels/encodable_value.h"
#include "channels/method_channel.h"
#include "channels/method_result_functions.h"

namespace quorvel::runner {

SessionEndOutcome flushForSessionEnd(channels::MethodChannel* lifecycle, MessagePump& pump,
                                     std::chrono::milliseconds limit) {
    if (lifecycle == nullptr) {
        return SessionEndOutcome::noChannel;
    }
    // Shared with the reply handler: an answer after the wait has ended still finds it.
    auto answered = std::make_shared<bool>(false);
    auto markAnswered = [answered](auto&&...) { *answered = true; };
    lifecycle->invokeMethod(
        "requestExit",
        channels::EncodableValue(channels::EncodableMap{
            {channels::EncodableValue("reason"), channels::EncodableValue("sessionEnd")}}),
        std::make_unique<channels::MethodResultFunctions>(markAnswered, markAnswered, markAnswered));

    const auto deadline = pump.now() + limit;
    while (!*answered) {
        const auto now = pump.now();
        if (now >= deadline) {
            return SessionEndOutcome::timedOut;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (!pump.processOnce(std::min(kSessionEndIdleWait, std::max(left, std::chrono::milliseconds(1))))) {
            return *answered ? SessionEndOutcome::answered : SessionEndOutcome::quitRequested;
        }
    }
    return SessionEndOutcome::answered;
}

const char* toString(SessionEndOutcome outcome) {
    switch (outcome) {
        case SessionEndOutcome::noChannel:
            return "no lifecycle channel";
        case SessionEndOutcome::answered:
            return "answered";
        case SessionEndOutcome::timedOut:
            return "timed out";
        case SessionEndOutcome::quitRequested:
            return "quit requested";
    }
    return "unknown";
}

}  // namespace quorvel::runner
