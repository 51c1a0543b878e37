#pragma once

#include <functional>
#include <memory>
#include <string>

#include "channels/binary_messenger.h"
#include "channels/encodable_value.h"
#include "channels/method_call.h"
#include "channels/method_result.h"

namespace quorvel::channels {

// A named channel of method calls over a BinaryMessenger, using the standard method codec.
// The messenger must outlive the channel. The channel object itself may go away while calls
// are in flight: nothing registered with the messenger points back at it.
//
// Failures are answered, not thrown across the channel: a call that does not decode is
// answered with the error code kDecodeErrorCode (and logged), a reply that does not decode
// reaches the caller's result as that error, and a result value that cannot be encoded goes
// back as the error code kEncodeErrorCode.
class MethodChannel {
public:
    using MethodCallHandler = std::function<void(const MethodCall& call, std::unique_ptr<MethodResult> result)>;

    static constexpr const char* kDecodeErrorCode = "decode_error";
    static constexpr const char* kEncodeErrorCode = "encode_error";

    MethodChannel(BinaryMessenger& messenger, std::string name);

    const std::string& name() const { return name_; }

    // Replaces the handler for incoming calls; an empty handler removes it (calls are then
    // answered "not implemented" by the messenger). Handlers must not throw.
    void setMethodCallHandler(MethodCallHandler handler);

    // Sends a call; `result`, when given, receives the answer later. Throws CodecException at
    // once when the arguments cannot be encoded.
    void invokeMethod(const std::string& method, EncodableValue arguments = {},
                      std::unique_ptr<MethodResult> result = nullptr);

private:
    BinaryMessenger& messenger_;
    std::string name_;
};

}  // namespace quorvel::channels
