#pragma once

// The per-user folder of the application's own data: the XDG data home ($XDG_DATA_HOME, else
// ~/.local/share) followed by "quorvel".

#include <filesystem>
#include <string_view>

#include "desktop_apps/xdg_directories.h"

namespace quorvel::files {

inline constexpr std::string_view kApplicationFolderName = "quorvel";

// Throws std::runtime_error when the folders name no data home (no absolute $HOME and no
// absolute $XDG_DATA_HOME). The folder itself may not exist yet.
std::filesystem::path applicationSupportDirectory(const desktop_apps::XdgDirectories& folders);
// The same for the process environment.
std::filesystem::path applicationSupportDirectory();

}  // namespace quorvel::files
