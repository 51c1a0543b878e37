#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "channels/encodable_value.h"
#include "channels/method_channel.h"
#include "channels/method_result.h"
#include "core/async/future.h"

namespace quorvel {

// The error code a call gets when its handler failed with anything but a channel error.
inline constexpr const char* kChannelHandlerErrorCode = "error";

// Where a handler's escaped error goes: the error handlers' platform hook in production.
using ChannelErrorSink = std::function<bool(std::exception_ptr error, std::optional<std::string> stackTrace)>;

// Wraps a method call handler so that an error thrown from it is reported to `onError` and the
// call, when not answered yet, gets the error kChannelHandlerErrorCode with the error's text,
// instead of the error travelling into the event loop.
channels::MethodChannel::MethodCallHandler guardMethodCallHandler(channels::MethodChannel::MethodCallHandler handler,
                                                                  ChannelErrorSink onError);

// Answers a call with the outcome of `answer`: its value as success; a MissingPluginException as
// not implemented; a PlatformException as that error; any other failure as the error
// kChannelHandlerErrorCode with the failure's text.
void answerMethodCall(const Future<channels::EncodableValue>& answer, std::unique_ptr<channels::MethodResult> result);

}  // namespace quorvel
