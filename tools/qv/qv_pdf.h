#pragma once

#include <string>
#include <vector>

// qv pdf info|pages|objects|object|decode FILE … [--password P]: the PDF object layer from outside.
// args[0] is "pdf". Exit code 0 when answered, 1 when the file fails, 2 for bad arguments.
int qvPdf(const std::vector<std::string>& args);
