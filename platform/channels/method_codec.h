#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "channels/encodable_value.h"
#include "channels/method_call.h"
#include "channels/method_reply.h"

namespace quorvel::channels {

// The standard method codec, built on the standard message codec:
// - a call is the method name (a string value) followed by the arguments value;
// - a success envelope is the byte 0 followed by the result value;
// - an error envelope is the byte 1 followed by the code (string), the message (string or
//   null), the details (any value) and, only when received, a stack trace (string or null);
// - an empty reply means "not implemented".
// Encoding throws CodecException for values the message codec cannot encode; decoding
// throws it for anything malformed, including values of the wrong type.
class StandardMethodCodec {
public:
    static std::vector<std::uint8_t> encodeMethodCall(const MethodCall& call);
    static MethodCall decodeMethodCall(std::span<const std::uint8_t> bytes);

    static std::vector<std::uint8_t> encodeSuccessEnvelope(const EncodableValue& result = {});
    static std::vector<std::uint8_t> encodeErrorEnvelope(const std::string& code, const std::string& message = {},
                                                         const EncodableValue& details = {});
    // Success or error envelope as a whole; MethodNotImplemented encodes as no bytes.
    static std::vector<std::uint8_t> encodeReply(const MethodReply& reply);
    // An empty buffer decodes as MethodNotImplemented.
    static MethodReply decodeEnvelope(std::span<const std::uint8_t> bytes);
};

}  // namespace quorvel::channels
