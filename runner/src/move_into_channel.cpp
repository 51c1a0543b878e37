#include "move_into_channel.h"

#include <utility>

#include "channel_handlers.h"
#include "text/utf8.h"

namespace quorvel::runner {
namespace {

using channels::EncodableList;
using channels::EncodableMap;
using channels::EncodableValue;

EncodableValue entry(const std::string& path, const trash::TrashResult& result) {
    EncodableMap map{{EncodableValue("path"), EncodableValue(path)},
                     {EncodableValue("trashed"), EncodableValue(result.trashed)}};
    if (!result.code.empty()) {
        map[EncodableValue("code")] = EncodableValue(result.code);
    }
    return EncodableValue(std::move(map));
}

const EncodableList* pathsOf(const channels::MethodCall& call) {
    const auto* arguments = call.arguments.getIf<EncodableMap>();
    if (arguments == nullptr) {
        return nullptr;
    }
    const auto it = arguments->find(EncodableValue("paths"));
    if (it == arguments->end()) {
        return nullptr;
    }
    const auto* paths = it->second.getIf<EncodableList>();
    return paths != nullptr && paths->size() <= kMaxTrashPathsPerCall ? paths : nullptr;
}

}  // namespace

void handleMoveIntoCall(const TrashOnePath& trashOnePath, const channels::MethodCall& call,
                        std::unique_ptr<channels::MethodResult> result) {
    if (call.method != "trashItems") {
        result->notImplemented();
        return;
    }
    const EncodableList* paths = pathsOf(call);
    if (paths == nullptr) {
        result->error(kArgsErrorCode, kTrashPathsArgsMessage);
        return;
    }
    const trash::TrashResult invalid{false, std::string(trash::kInvalidPath)};
    EncodableList entries;
    entries.reserve(paths->size());
    for (const EncodableValue& item : *paths) {
        const auto* path = item.getIf<std::string>();
        if (path == nullptr) {
            entries.push_back(entry({}, invalid));
        } else if (path->empty() || path->find('\0') != std::string::npos || !text::isValidUtf8(*path)) {
            entries.push_back(entry(*path, invalid));
        } else {
            entries.push_back(entry(*path, trashOnePath(*path)));
        }
    }
    result->success(EncodableValue(std::move(entries)));
}

std::unique_ptr<channels::MethodChannel> createDriveMoveIntoChannel(channels::BinaryMessenger& messenger,
                                                                    TrashOnePath trashOnePath) {
    auto channel = std::make_unique<channels::MethodChannel>(messenger, kDriveMoveIntoChannel);
    channel->setMethodCallHandler([trashOnePath = std::move(trashOnePath)](
                                      const channels::MethodCall& call, std::unique_ptr<channels::MethodResult> result) {
        handleMoveIntoCall(trashOnePath, call, std::move(result));
    });
    return channel;
}

std::unique_ptr<channels::MethodChannel> createDriveMoveIntoChannel(channels::BinaryMessenger& messenger) {
    auto mover = std::make_shared<trash::TrashMover>(trash::TrashEnvironment::forCurrentUser());
    return createDriveMoveIntoChannel(messenger, [mover](const std::string& path) { return mover->trashOnePath(path); });
}

}  // namespace quorvel::runner
