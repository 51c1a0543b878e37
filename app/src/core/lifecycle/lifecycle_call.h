#pragma once

#include "channels/encodable_value.h"
#include "channels/method_call.h"
#include "core/async/future.h"

namespace quorvel {

class AppShutdownCoordinator;

// The channel on which the runner asks the module to exit.
inline constexpr const char* kLifecycleChannel = "com.quorvel.app/lifecycle";
inline constexpr const char* kRequestExitMethod = "requestExit";

// Answers a lifecycle channel call. "requestExit" with {"reason": name} asks the coordinator to
// exit for that reason (quit when the arguments are not a map or the reason is missing or
// unknown) and gives {"response": "exit" | "cancel"}. Any other method fails with
// MissingPluginException("No handler for " + method).
Future<channels::EncodableValue> handleLifecycleCall(const channels::MethodCall& call,
                                                     AppShutdownCoordinator& coordinator);
// The same with the process's coordinator.
Future<channels::EncodableValue> handleLifecycleCall(const channels::MethodCall& call);

}  // namespace quorvel
