#include "channels/channel_log.h"

#include <iostream>

namespace quorvel::channels {

void logChannelWarning(std::string_view message) { std::cerr << "quorvel channels: " << message << '\n'; }

}  // namespace quorvel::channels
