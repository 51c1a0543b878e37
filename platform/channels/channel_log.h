#pragma once

#include <string_view>

namespace quorvel::channels {

// Reports a problem the channel layer recovered from (a bad message, a reply given twice).
// Goes to stderr: this layer sits below the application's logging.
void logChannelWarning(std::string_view message);

}  // namespace quorvel::channels
