#pragma once

#include <string_view>

namespace quorvel::runner {

// The runner's diagnostics go to standard error, each line prefixed "[Runner] ".
void runnerLog(std::string_view message);

}  // namespace quorvel::runner
