#pragma once

#include <string>
#include <vector>

// The writing side of `qv pdf`. Each takes the whole argument list (args[0] is "pdf", args[1] the
// command) and returns 0 when done, 1 when a file fails, 2 for bad arguments.

// touch IN OUT (an incremental update), rewrite IN OUT [--classic] [--deterministic]
int qvPdfWrite(const std::vector<std::string>& args);
// protect IN OUT …, labels IN, attachments IN [--save-all DIR]
int qvPdfProtect(const std::vector<std::string>& args);
// merge OUT IN…, split IN OUTDIR
int qvPdfPages(const std::vector<std::string>& args);
// demo-build OUT
int qvPdfBuild(const std::vector<std::string>& args);
