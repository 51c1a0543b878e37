#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::desktop_apps {

// Bounds for walking an applications/ folder, which may be large or contain loops of links.
inline constexpr std::size_t kMaxDesktopFilesPerDirectory = 20000;
inline constexpr int kMaxApplicationSubfolderDepth = 8;

struct DesktopFile {
    std::string id;
    std::filesystem::path path;
};

// The desktop file id of a file below an applications/ folder: the relative path with '/'
// replaced by '-' ("kde/konsole.desktop" -> "kde-konsole.desktop"). Nothing for files outside the
// folder or not named *.desktop.
std::optional<std::string> desktopFileId(const std::filesystem::path& applicationsDir,
                                         const std::filesystem::path& file);

// The *.desktop files below a folder (subfolders included, links to folders not followed), sorted
// by id. When two files map to the same id ("a-b.desktop", "a/b.desktop") the one in the
// shallower folder is kept.
// A missing or unreadable folder gives an empty list.
std::vector<DesktopFile> listDesktopFiles(const std::filesystem::path& applicationsDir);

}  // namespace quorvel::desktop_apps
