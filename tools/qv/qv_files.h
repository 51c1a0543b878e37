#pragma once

#include <string>
#include <vector>

// qv files extensions|cache-owner|dialog-missing … : the files services, answered on stdout.
// args[0] is "files". Exit code 0 when answered, 2 for bad arguments.
int qvFiles(const std::vector<std::string>& args);
