#include "channels/in_process_messenger.h"

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <utility>

#include "channels/channel_log.h"

namespace quorvel::channels {

namespace {

constexpr int kHostSide = 0;
constexpr int kModuleSide = 1;
// Reply id for a message whose sender wants no answer.
constexpr std::uint64_t kNoReply = 0;

}  // namespace

// The state both ends share. Posted tasks and reply callables hold it weakly, so once both
// ends are gone nothing queued touches it (or the scheduler) any more.
class InProcessLink : public std::enable_shared_from_this<InProcessLink> {
public:
    explicit InProcessLink(Scheduler& scheduler) : scheduler_(scheduler) {}

    void send(int from, const std::string& channel, std::vector<std::uint8_t> message, BinaryReply reply) {
        std::uint64_t replyId = kNoReply;
        if (reply) {
            replyId = nextReplyId_++;
            sides_[from].pendingReplies.emplace(replyId, std::move(reply));
        }
        scheduler_.post([weak = weak_from_this(), from, channel, message = std::move(message), replyId]() mutable {
            if (const auto link = weak.lock()) {
                link->deliver(1 - from, channel, std::move(message), from, replyId);
            }
        });
    }

    void setHandler(int side, const std::string& channel, BinaryMessageHandler handler) {
        auto& handlers = sides_[side].handlers;
        if (handler) {
            handlers[channel] = std::move(handler);
        } else {
            handlers.erase(channel);
        }
    }

    void close(int side) {
        Side& closing = sides_[side];
        // Moved out first: destroying a handler may destroy a reply callable, which posts.
        auto handlers = std::move(closing.handlers);
        auto pendingReplies = std::move(closing.pendingReplies);
        closing.handlers.clear();
        closing.pendingReplies.clear();
    }

    // Queues `reply` for the sender's pending reply `replyId`, if it still waits for one.
    void postReply(int sender, std::uint64_t replyId, std::vector<std::uint8_t> reply) {
        if (replyId == kNoReply) {
            return;
        }
        scheduler_.post([weak = weak_from_this(), sender, replyId, reply = std::move(reply)]() mutable {
            if (const auto link = weak.lock()) {
                link->resolve(sender, replyId, std::move(reply));
            }
        });
    }

private:
    struct Side {
        std::map<std::string, BinaryMessageHandler> handlers;
        std::map<std::uint64_t, BinaryReply> pendingReplies;
    };

    // What a handler gets as its reply callable; counts the first answer only.
    class ReplyToken {
    public:
        ReplyToken(std::weak_ptr<InProcessLink> link, int sender, std::uint64_t replyId, std::string channel)
            : link_(std::move(link)), sender_(sender), replyId_(replyId), channel_(std::move(channel)) {}
        ~ReplyToken() {
            if (!answered_) {
                answer({});
            }
        }
        ReplyToken(const ReplyToken&) = delete;
        ReplyToken& operator=(const ReplyToken&) = delete;

        void answer(std::vector<std::uint8_t> reply) {
            if (answered_) {
                logChannelWarning("a message on channel '" + channel_ + "' was answered twice; ignored the second");
                return;
            }
            answered_ = true;
            if (const auto link = link_.lock()) {
                link->postReply(sender_, replyId_, std::move(reply));
            }
        }

    private:
        std::weak_ptr<InProcessLink> link_;
        int sender_;
        std::uint64_t replyId_;
        std::string channel_;
        bool answered_ = false;
    };

    void deliver(int receiver, const std::string& channel, std::vector<std::uint8_t> message, int sender,
                 std::uint64_t replyId) {
        Side& target = sides_[receiver];
        const auto found = target.handlers.find(channel);
        if (found == target.handlers.end()) {
            postReply(sender, replyId, {});
            return;
        }
        // A copy: the handler may replace or remove itself while it runs.
        const BinaryMessageHandler handler = found->second;
        // std::function needs a copyable callable, hence the shared token.
        auto token = std::make_shared<ReplyToken>(weak_from_this(), sender, replyId, channel);
        handler(std::move(message),
                [token = std::move(token)](std::vector<std::uint8_t> reply) { token->answer(std::move(reply)); });
    }

    void resolve(int sender, std::uint64_t replyId, std::vector<std::uint8_t> reply) {
        auto& pending = sides_[sender].pendingReplies;
        const auto found = pending.find(replyId);
        if (found == pending.end()) {
            return;  // The sender is gone.
        }
        const BinaryReply callback = std::move(found->second);
        pending.erase(found);
        callback(std::move(reply));
    }

    Scheduler& scheduler_;
    std::array<Side, 2> sides_;
    std::uint64_t nextReplyId_ = kNoReply + 1;
};

InProcessMessenger::InProcessMessenger(std::shared_ptr<InProcessLink> link, int side)
    : link_(std::move(link)), side_(side) {}

InProcessMessenger::~InProcessMessenger() { link_->close(side_); }

void InProcessMessenger::send(const std::string& channel, std::vector<std::uint8_t> message, BinaryReply reply) {
    link_->send(side_, channel, std::move(message), std::move(reply));
}

void InProcessMessenger::setMessageHandler(const std::string& channel, BinaryMessageHandler handler) {
    link_->setHandler(side_, channel, std::move(handler));
}

InProcessMessengerPair::InProcessMessengerPair(Scheduler& scheduler) {
    auto link = std::make_shared<InProcessLink>(scheduler);
    host_ = std::make_unique<InProcessMessenger>(link, kHostSide);
    module_ = std::make_unique<InProcessMessenger>(link, kModuleSide);
}

InProcessMessengerPair::~InProcessMessengerPair() = default;

BinaryMessenger& InProcessMessengerPair::host() {
    if (!host_) {
        throw std::logic_error("the host messenger was destroyed");
    }
    return *host_;
}

BinaryMessenger& InProcessMessengerPair::module() {
    if (!module_) {
        throw std::logic_error("the module messenger was destroyed");
    }
    return *module_;
}

void InProcessMessengerPair::destroyHost() { host_.reset(); }

void InProcessMessengerPair::destroyModule() { module_.reset(); }

}  // namespace quorvel::channels
