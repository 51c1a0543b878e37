#pragma once

// The module's end of the assistant hand-off channel: requests for the document agent that
// the host program passes in. The desktop runner has no handler on its side today, so nothing
// arrives here yet; the channel still exists once per process so that the agent's inbox has
// one place to read from.

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "channels/binary_messenger.h"
#include "channels/encodable_value.h"
#include "channels/method_channel.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"

namespace quorvel {

inline constexpr const char* kAssistantHandoffChannel = "com.quorvel.app/assistant_handoff";
// Requests kept while nobody takes them; the oldest goes first when more arrive.
inline constexpr std::size_t kMaxPendingAssistantHandoffs = 16;

// One call on the channel, as it arrived.
struct AssistantHandoffRequest {
    std::string method;
    channels::EncodableValue arguments;

    friend bool operator==(const AssistantHandoffRequest&, const AssistantHandoffRequest&) = default;
};

// A queue of hand-off requests: every call on the channel is answered with success at once and
// kept until the inbox takes it.
class AssistantHandoffChannel {
public:
    // The messenger and the scheduler must outlive the channel. Calls are taken from now on.
    AssistantHandoffChannel(channels::BinaryMessenger& messenger, Scheduler& scheduler);
    // Stops taking calls; the arrivals stream ends.
    ~AssistantHandoffChannel();
    AssistantHandoffChannel(const AssistantHandoffChannel&) = delete;
    AssistantHandoffChannel& operator=(const AssistantHandoffChannel&) = delete;

    // The requests not taken yet, oldest first; the queue is empty afterwards.
    std::vector<AssistantHandoffRequest> takePending();
    std::size_t pendingCount() const;

    // One event after each request that joined the queue (on the scheduler).
    Stream<std::monostate> arrivals() const;

    // Creates the process's channel; throws std::logic_error when called twice. The messenger
    // and the scheduler must live until the process ends.
    static AssistantHandoffChannel& installShared(channels::BinaryMessenger& messenger, Scheduler& scheduler);
    // The process's channel; throws std::logic_error before installShared.
    static AssistantHandoffChannel& shared();

private:
    struct Queue;

    channels::MethodChannel channel_;
    std::shared_ptr<Queue> queue_;
};

// The process's assistant hand-off channel (AssistantHandoffChannel::shared).
inline AssistantHandoffChannel& assistantHandoffChannel() { return AssistantHandoffChannel::shared(); }

}  // namespace quorvel
