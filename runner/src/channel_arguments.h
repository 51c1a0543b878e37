#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "channels/method_codec.h"

namespace quorvel::runner {

// The text under `key` when the arguments are a map and the value is a text (an empty text
// counts as present); absent otherwise.
std::optional<std::string> readTextArgument(const channels::MethodCall& call, std::string_view key);

// The non-empty text under "path"; absent otherwise.
std::optional<std::string> readPathArgument(const channels::MethodCall& call);

}  // namespace quorvel::runner
