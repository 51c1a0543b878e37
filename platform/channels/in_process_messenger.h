#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/binary_messenger.h"
#include "core/async/scheduler.h"

namespace quorvel::channels {

class InProcessLink;

// One end of an InProcessMessengerPair.
class InProcessMessenger final : public BinaryMessenger {
public:
    InProcessMessenger(std::shared_ptr<InProcessLink> link, int side);
    // Drops this side's handlers and the replies it still waits for, at once: they may be code
    // of a library about to be unloaded.
    ~InProcessMessenger() override;
    InProcessMessenger(const InProcessMessenger&) = delete;
    InProcessMessenger& operator=(const InProcessMessenger&) = delete;

    void send(const std::string& channel, std::vector<std::uint8_t> message, BinaryReply reply = {}) override;
    void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) override;

private:
    std::shared_ptr<InProcessLink> link_;
    int side_;
};

// Two connected messengers in one process: host() for the runner, module() for the application
// module. Everything happens on the scheduler's thread:
// - a message sent on one end reaches the other end's handler for that channel through
//   Scheduler::post, never inside send(), and messages arrive in send order;
// - replies come back through a post as well; a channel without a handler on the other end,
//   or an end that no longer exists, answers with an empty reply;
// - a handler's reply callable counts only its first call; later calls are ignored and
//   logged to stderr. A reply callable destroyed without being called answers empty.
// Not thread-safe: call send() and setMessageHandler() only on the scheduler's thread. The
// scheduler must outlive both ends.
class InProcessMessengerPair {
public:
    explicit InProcessMessengerPair(Scheduler& scheduler);
    ~InProcessMessengerPair();
    InProcessMessengerPair(const InProcessMessengerPair&) = delete;
    InProcessMessengerPair& operator=(const InProcessMessengerPair&) = delete;

    // Throw std::logic_error once that end has been destroyed.
    BinaryMessenger& host();
    BinaryMessenger& module();

    // Destroy one end before the other (the pair's destructor destroys whatever is left).
    // References to that end dangle afterwards; the other end keeps working and gets empty
    // replies.
    void destroyHost();
    void destroyModule();

private:
    std::unique_ptr<InProcessMessenger> host_;
    std::unique_ptr<InProcessMessenger> module_;
};

}  // namespace quorvel::channels
