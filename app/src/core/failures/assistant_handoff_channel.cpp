#include "core/failures/assistant_handoff_channel.h"

#include <deque>
#include <stdexcept>
#include <utility>

#include "channels/method_result.h"

namespace quorvel {

struct AssistantHandoffChannel::Queue {
    explicit Queue(Scheduler& scheduler) : arrivals(scheduler) {}

    std::deque<AssistantHandoffRequest> pending;
    StreamController<std::monostate> arrivals;
};

namespace {

// Process-wide by design: one handler per channel name and process.
AssistantHandoffChannel* sharedChannel = nullptr;

}  // namespace

AssistantHandoffChannel::AssistantHandoffChannel(channels::BinaryMessenger& messenger, Scheduler& scheduler)
    : channel_(messenger, kAssistantHandoffChannel), queue_(std::make_shared<Queue>(scheduler)) {
    std::weak_ptr<Queue> weak = queue_;
    channel_.setMethodCallHandler(
        [weak](const channels::MethodCall& call, std::unique_ptr<channels::MethodResult> result) {
            if (const auto queue = weak.lock()) {
                if (queue->pending.size() >= kMaxPendingAssistantHandoffs) {
                    queue->pending.pop_front();
                }
                queue->pending.push_back(AssistantHandoffRequest{call.method, call.arguments});
                queue->arrivals.add(std::monostate{});
            }
            result->success();
        });
}

AssistantHandoffChannel::~AssistantHandoffChannel() { channel_.setMethodCallHandler({}); }

std::vector<AssistantHandoffRequest> AssistantHandoffChannel::takePending() {
    std::vector<AssistantHandoffRequest> taken(std::make_move_iterator(queue_->pending.begin()),
                                               std::make_move_iterator(queue_->pending.end()));
    queue_->pending.clear();
    return taken;
}

std::size_t AssistantHandoffChannel::pendingCount() const { return queue_->pending.size(); }

Stream<std::monostate> AssistantHandoffChannel::arrivals() const { return queue_->arrivals.stream(); }

AssistantHandoffChannel& AssistantHandoffChannel::installShared(channels::BinaryMessenger& messenger,
                                                                Scheduler& scheduler) {
    if (sharedChannel != nullptr) {
        throw std::logic_error("the assistant hand-off channel is already installed");
    }
    // Never destroyed: at exit the messenger it answers through may already be gone.
    sharedChannel = std::make_unique<AssistantHandoffChannel>(messenger, scheduler).release();
    return *sharedChannel;
}

AssistantHandoffChannel& AssistantHandoffChannel::shared() {
    if (sharedChannel == nullptr) {
        throw std::logic_error("the assistant hand-off channel is not installed");
    }
    return *sharedChannel;
}

}  // namespace quorvel
