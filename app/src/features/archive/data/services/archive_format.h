#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "features/archive/data/services/archive_records.h"

namespace quorvel::archive {

// The format the archive tool extracts and creates by itself, from the end of a path or name
// (any case): .zip, .tar.gz, .tgz, .tar, .gz; none otherwise.
std::optional<ArchiveFormat> detectArchiveFormat(std::string_view name);

// detectArchiveFormat, and also .7z and .rar, which the system archive reader handles.
std::optional<ArchiveFormat> detectArchiveFormatForReading(std::string_view name);

// The name without its archive ending (".tar.gz", ".tgz", ".zip", ".tar", ".gz", ".7z", ".rar",
// any case), keeping the case of the rest; unchanged when no ending applies or the name is only
// the ending.
std::string archiveStemOf(std::string_view fileName);

// A path in folder that nothing occupies (links not followed): stem + suffix, else
// stem + " 2" + suffix, " 3", ... Nothing is reserved.
std::string freeSiblingPath(const std::string& folder, const std::string& stem, const std::string& suffix);

}  // namespace quorvel::archive
