#pragma once

#include <string>
#include <vector>

// qv archive list|extract … : archives on disk through FileArchiver (ZIP, tar, tar.gz, gz by
// itself; 7z and RAR through the system's bsdtar). args[0] is "archive". Exit code 0 when
// answered, 1 when the archive operation fails, 2 for bad arguments.
int qvArchive(const std::vector<std::string>& args);
