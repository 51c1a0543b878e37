#pragma once

#include <string>
#include <vector>

// qv policy show [--machine FILE] [--user FILE]: reads the organisation policy files (the standard
// ones unless given) and prints the policy's diagnostics and what follows from it, one
// "name: value" line each. args[0] is "policy". Exit code 0 when answered, 2 for bad arguments.
// Needs quorvel_core_policy.
int qvPolicy(const std::vector<std::string>& args);
