#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "channels/binary_messenger.h"
#include "channels/method_call.h"
#include "channels/method_channel.h"
#include "channels/method_result.h"
#include "trash/trash_mover.h"

namespace quorvel::runner {

// The drive client's channel for moving local files and folders into the trash.
inline constexpr const char* kDriveMoveIntoChannel = "com.quorvel.app/drive_move_into";
inline constexpr std::size_t kMaxTrashPathsPerCall = 256;
inline constexpr const char* kTrashPathsArgsMessage = "paths must be a list of at most 256 strings";

// Moves one path (valid UTF-8, not empty, no NUL) and tells how it went.
using TrashOnePath = std::function<trash::TrashResult(const std::string& path)>;

// Answers "trashItems" with {"paths": [text, ...]} (at most kMaxTrashPathsPerCall) by one entry
// per item, in order: {"path": the item (empty when it is not a text), "trashed": bool, "code":
// why not, present only when not empty}. The paths are moved one after another on the calling
// thread. Malformed arguments get the error "args" and move nothing; other methods get the
// not-implemented answer.
void handleMoveIntoCall(const TrashOnePath& trashOnePath, const channels::MethodCall& call,
                        std::unique_ptr<channels::MethodResult> result);

// The channel with its handler set, moving into the current user's trash; the caller owns it.
std::unique_ptr<channels::MethodChannel> createDriveMoveIntoChannel(channels::BinaryMessenger& messenger);
// The same over another mover (tests).
std::unique_ptr<channels::MethodChannel> createDriveMoveIntoChannel(channels::BinaryMessenger& messenger,
                                                                    TrashOnePath trashOnePath);

}  // namespace quorvel::runner
