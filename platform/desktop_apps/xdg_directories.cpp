#include "desktop_apps/xdg_directories.h"

#include <cstdlib>
#include <string_view>

namespace quorvel::desktop_apps {
namespace {

std::vector<std::string> splitColons(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t colon = text.find(':', pos);
        const std::size_t end = colon == std::string_view::npos ? text.size() : colon;
        if (end > pos) {
            parts.emplace_back(text.substr(pos, end - pos));
        }
        pos = end + 1;
    }
    return parts;
}

std::vector<std::filesystem::path> absolutePaths(std::string_view text) {
    std::vector<std::filesystem::path> paths;
    for (const auto& part : splitColons(text)) {
        std::filesystem::path path(part);
        if (path.is_absolute()) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

std::string nonEmpty(const XdgDirectories::Getenv& getenv, const char* name) {
    auto value = getenv(name);
    return value ? std::move(*value) : std::string();
}

std::filesystem::path homeDir(const XdgDirectories::Getenv& getenv, const char* name,
                              const std::filesystem::path& home, const char* fallback) {
    std::filesystem::path path(nonEmpty(getenv, name));
    if (path.is_absolute()) {
        return path;
    }
    return home.empty() ? std::filesystem::path() : home / fallback;
}

std::vector<std::filesystem::path> dirList(const XdgDirectories::Getenv& getenv, const char* name,
                                           std::string_view fallback) {
    auto paths = absolutePaths(nonEmpty(getenv, name));
    return paths.empty() ? absolutePaths(fallback) : paths;
}

}  // namespace

XdgDirectories XdgDirectories::fromEnvironment(const Getenv& getenv) {
    std::filesystem::path home(nonEmpty(getenv, "HOME"));
    if (!home.is_absolute()) {
        home.clear();
    }
    XdgDirectories dirs;
    dirs.configHome = homeDir(getenv, "XDG_CONFIG_HOME", home, ".config");
    dirs.configDirs = dirList(getenv, "XDG_CONFIG_DIRS", "/etc/xdg");
    dirs.dataHome = homeDir(getenv, "XDG_DATA_HOME", home, ".local/share");
    dirs.dataDirs = dirList(getenv, "XDG_DATA_DIRS", "/usr/local/share/:/usr/share/");
    dirs.currentDesktops = splitColons(nonEmpty(getenv, "XDG_CURRENT_DESKTOP"));
    dirs.executableDirs = absolutePaths(nonEmpty(getenv, "PATH"));
    return dirs;
}

XdgDirectories XdgDirectories::fromEnvironment() {
    return fromEnvironment([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value == nullptr ? std::nullopt : std::optional<std::string>(value);
    });
}

std::vector<std::filesystem::path> XdgDirectories::applicationDirs() const {
    std::vector<std::filesystem::path> dirs;
    if (!dataHome.empty()) {
        dirs.push_back(dataHome / "applications");
    }
    for (const auto& dir : dataDirs) {
        dirs.push_back(dir / "applications");
    }
    return dirs;
}

}  // namespace quorvel::desktop_apps
