#pragma once

#include <string>
#include <vector>

// qv text fold|spell|dates|direction|phone|user-message … : the text toolkit, one line of output.
// args[0] is "text". Exit code 0 when answered, 2 for bad arguments.
int qvText(const std::vector<std::string>& args);
