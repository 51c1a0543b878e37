#pragma once

#include <string>
#include <vector>

// qv jobs list [--settings FILE | --json TEXT|-]
// Decodes a stored background job list (the JSON text kept under "quorvel_background_jobs_v1")
// and prints one line per job:
//   <id> <type> <status> <progress>% attempt <count>/<max> updated <time> [retry <time>] [error "<text>"]
// The list comes from the settings file FILE (the app's INI preferences, read only), from TEXT,
// or from standard input ("-" or nothing). Records that cannot be read are named on standard
// error. Exit code 0 when every record was read, 1 when the text or a record could not be read,
// 2 for bad arguments or an unreadable settings file. args[0] is "jobs".
int qvJobs(const std::vector<std::string>& args);
