#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvel::channels {

// Answers one message. An empty reply means there was no handler, or it did not know the
// message ("not implemented").
using BinaryReply = std::function<void(std::vector<std::uint8_t> reply)>;
using BinaryMessageHandler = std::function<void(std::vector<std::uint8_t> message, BinaryReply reply)>;

// Carries byte messages over named channels to the other side.
class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;

    // `reply`, when given, is called once with the other side's answer, later, never inside
    // send(); it is dropped uncalled only if this messenger goes away first.
    virtual void send(const std::string& channel, std::vector<std::uint8_t> message, BinaryReply reply = {}) = 0;
    // Replaces the handler for messages arriving on `channel`; an empty handler removes it.
    virtual void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) = 0;
};

}  // namespace quorvel::channels
