#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testing {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output
};

// Runs `program` (an absolute path, no shell) with `arguments`, feeding `input` on standard
// input. Nothing when the program is not there or cannot be started.
std::optional<ProgramRun> runProgram(const std::string& program, const std::vector<std::string>& arguments,
                                     std::string_view input = {});

}  // namespace quorvel::testing
