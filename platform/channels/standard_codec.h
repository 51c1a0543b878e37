#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "channels/encodable_value.h"

namespace quorvel::channels {

// The standard message codec: one value per message, byte-compatible with the peers'
// codec of the same name. See CodecWriter and CodecReader for the rules; use those to put
// several values in one message.
class StandardMessageCodec {
public:
    // Throws CodecException when the value is nested too deep or too large.
    static std::vector<std::uint8_t> encode(const EncodableValue& value);
    // The whole buffer must be one value; throws CodecException otherwise.
    static EncodableValue decode(std::span<const std::uint8_t> bytes);
};

}  // namespace quorvel::channels
