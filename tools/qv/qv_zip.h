#pragma once

#include <string>
#include <vector>

// qv zip list|test|extract-entry|create … : ZIP archives through the package's own reader and
// writer, each archive held in memory. args[0] is "zip". Exit code 0 when answered, 1 when the
// archive fails, 2 for bad arguments.
int qvZip(const std::vector<std::string>& args);
