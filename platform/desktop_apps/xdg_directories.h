#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::desktop_apps {

// The folders the lookups search, passed in explicitly so that tests can point them anywhere.
struct XdgDirectories {
    std::filesystem::path configHome;                  // $XDG_CONFIG_HOME
    std::vector<std::filesystem::path> configDirs;     // $XDG_CONFIG_DIRS, most important first
    std::filesystem::path dataHome;                    // $XDG_DATA_HOME
    std::vector<std::filesystem::path> dataDirs;       // $XDG_DATA_DIRS, most important first
    std::vector<std::string> currentDesktops;          // $XDG_CURRENT_DESKTOP, as written
    std::vector<std::filesystem::path> executableDirs; // $PATH, for TryExec

    // Returns the value of an environment variable, or nothing when it is unset.
    using Getenv = std::function<std::optional<std::string>(const char* name)>;

    // Empty or unset variables take the defaults ($HOME/.config, /etc/xdg, $HOME/.local/share,
    // /usr/local/share:/usr/share); relative paths are ignored as invalid. Without an absolute
    // $HOME the two home folders stay empty and are not searched.
    static XdgDirectories fromEnvironment(const Getenv& getenv);
    // The same with the process environment.
    static XdgDirectories fromEnvironment();

    // dataHome/applications, then each of dataDirs/applications.
    std::vector<std::filesystem::path> applicationDirs() const;
};

}  // namespace quorvel::desktop_apps
