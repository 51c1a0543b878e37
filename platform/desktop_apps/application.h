#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::desktop_apps {

// An installed application as the lookups report it, with its name already in the asked locale.
struct Application {
    std::string id;                  // desktop file id, e.g. "org.gnome.TextEditor.desktop"
    std::filesystem::path path;      // the .desktop file that defines it
    std::string name;                // display name for the locale of the query
    std::string exec;                // Exec, string escapes undone, quoting kept
    std::string icon;
    std::string workingDirectory;    // Path key; empty for "inherit"
    bool terminal = false;           // the caller must start it inside a terminal emulator
    bool noDisplay = false;          // hidden from menus, yet it still opens files

    friend bool operator==(const Application&, const Application&) = default;
};

// The argument vector that opens an absolute file path with the application (see expandExec).
std::optional<std::vector<std::string>> commandFor(const Application& app, std::string_view filePath);

}  // namespace quorvel::desktop_apps
