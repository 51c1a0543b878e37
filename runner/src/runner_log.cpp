#include "runner_log.h"

#include <cstdio>
#include <string>

namespace quorvel::runner {

void runnerLog(std::string_view message) {
    const std::string line = "[Runner] " + std::string(message) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace quorvel::runner
