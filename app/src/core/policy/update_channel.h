#pragma once

// The release line the desktop updater follows. The organisation policy can fix it.

#include <string_view>

namespace quorvel {

enum class UpdateChannel {
    stable,
    beta,
};

constexpr std::string_view updateChannelName(UpdateChannel channel) {
    switch (channel) {
    case UpdateChannel::stable: return "stable";
    case UpdateChannel::beta: return "beta";
    }
    return "stable";
}

}  // namespace quorvel
