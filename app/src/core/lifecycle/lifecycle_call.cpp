#include "core/lifecycle/lifecycle_call.h"

#include <optional>
#include <string>
#include <string_view>

#include "channels/channel_exceptions.h"
#include "core/lifecycle/app_shutdown_coordinator.h"

namespace quorvel {
namespace {

std::optional<std::string_view> reasonOf(const channels::EncodableValue& arguments) {
    const auto* map = arguments.getIf<channels::EncodableMap>();
    if (map == nullptr) {
        return std::nullopt;
    }
    const auto it = map->find(channels::EncodableValue("reason"));
    if (it == map->end()) {
        return std::nullopt;
    }
    if (const auto* text = it->second.getIf<std::string>()) {
        return std::string_view(*text);
    }
    return std::nullopt;
}

}  // namespace

Future<channels::EncodableValue> handleLifecycleCall(const channels::MethodCall& call,
                                                     AppShutdownCoordinator& coordinator) {
    if (call.method != kRequestExitMethod) {
        return makeFailedFuture<channels::EncodableValue>(coordinator.scheduler(),
                                                          channels::MissingPluginException("No handler for " + call.method));
    }
    const ShutdownReason reason = parseShutdownReason(reasonOf(call.arguments));
    return coordinator.requestExit(reason).then([](const ExitResponse& response) {
        return channels::EncodableValue(channels::EncodableMap{
            {channels::EncodableValue("response"), channels::EncodableValue(std::string(exitResponseName(response)))}});
    });
}

Future<channels::EncodableValue> handleLifecycleCall(const channels::MethodCall& call) {
    return handleLifecycleCall(call, AppShutdownCoordinator::instance());
}

}  // namespace quorvel
