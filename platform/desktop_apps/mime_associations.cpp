#include "desktop_apps/mime_associations.h"

#include <algorithm>
#include <set>
#include <system_error>

#include <unistd.h>

#include "desktop_apps/application_directory.h"
#include "text/ascii_case.h"
#include "desktop_apps/exec_command.h"

namespace quorvel::desktop_apps {

using text::asciiLower;
namespace {

inline constexpr std::string_view kMimeAppsListName = "mimeapps.list";

bool isExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// TryExec names a program that must be installed: an absolute path, or a name looked up in PATH.
bool tryExecFound(const std::string& tryExec, const std::vector<std::filesystem::path>& executableDirs) {
    if (tryExec.empty()) {
        return true;
    }
    const std::filesystem::path program(tryExec);
    if (program.is_absolute()) {
        return isExecutableFile(program);
    }
    return std::any_of(executableDirs.begin(), executableDirs.end(),
                       [&](const std::filesystem::path& dir) { return isExecutableFile(dir / program); });
}

// A desktop name is used in a file name: keep it from naming another folder.
bool isUsableDesktopName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

MimeAssociations MimeAssociations::load(const XdgDirectories& dirs) {
    MimeAssociations result;

    const auto applicationDirs = dirs.applicationDirs();
    for (std::size_t level = 0; level < applicationDirs.size(); ++level) {
        for (auto& file : listDesktopFiles(applicationDirs[level])) {
            if (result.installed_.contains(file.id)) {
                continue;
            }
            auto entry = readDesktopEntry(file.path);
            if (!entry) {
                continue;
            }
            const bool usable = entry->type == kApplicationType && !entry->hidden && isValidExec(entry->exec) &&
                                tryExecFound(entry->tryExec, dirs.executableDirs);
            result.order_.push_back(file.id);
            result.installed_.try_emplace(std::move(file.id),
                                          Installed{level, std::move(file.path), std::move(*entry), usable});
        }
    }

    const auto addLists = [&](const std::filesystem::path& dir, std::size_t level) {
        if (dir.empty()) {
            return;
        }
        for (const auto& desktop : dirs.currentDesktops) {
            if (!isUsableDesktopName(desktop)) {
                continue;
            }
            if (const auto file = KeyFile::read(dir / (asciiLower(desktop) + "-" + std::string(kMimeAppsListName)))) {
                result.lists_.push_back(ListFile{level, true, mimeAppsListFromKeyFile(*file)});
            }
        }
        if (const auto file = KeyFile::read(dir / kMimeAppsListName)) {
            result.lists_.push_back(ListFile{level, false, mimeAppsListFromKeyFile(*file)});
        }
    };
    addLists(dirs.configHome, 0);
    for (const auto& dir : dirs.configDirs) {
        addLists(dir, 0);
    }
    for (std::size_t level = 0; level < applicationDirs.size(); ++level) {
        addLists(applicationDirs[level], level);
    }
    return result;
}

const MimeAssociations::Installed* MimeAssociations::usable(std::string_view id) const {
    const auto it = installed_.find(id);
    return it != installed_.end() && it->second.usable ? &it->second : nullptr;
}

bool MimeAssociations::removed(const std::vector<Removal>& removals, std::string_view id) const {
    const auto it = installed_.find(id);
    if (it == installed_.end()) {
        return false;
    }
    return std::any_of(removals.begin(), removals.end(),
                       [&](const Removal& r) { return r.id == id && it->second.level >= r.level; });
}

Application MimeAssociations::toApplication(const std::string& id, const Installed& app,
                                            std::string_view locale) const {
    return Application{id,
                       app.path,
                       app.entry.displayName(locale),
                       app.entry.exec,
                       app.entry.icon,
                       app.entry.workingDirectory,
                       app.entry.terminal,
                       app.entry.noDisplay};
}

std::vector<std::string> MimeAssociations::associatedIds(const std::string& mimeType, bool withDefaults) const {
    std::vector<std::string> ids;
    std::set<std::string, std::less<>> seen;
    const auto add = [&](const std::string& id) {
        if (seen.insert(id).second) {
            ids.push_back(id);
        }
    };
    std::vector<Removal> removals;
    for (const ListFile& file : lists_) {
        if (withDefaults) {
            if (const auto it = file.list.defaults.find(mimeType); it != file.list.defaults.end()) {
                for (const auto& id : it->second) {
                    if (usable(id) != nullptr && !removed(removals, id)) {
                        add(id);
                    }
                }
            }
        }
        if (file.desktopSpecific) {
            continue;
        }
        if (const auto it = file.list.added.find(mimeType); it != file.list.added.end()) {
            for (const auto& id : it->second) {
                const Installed* app = usable(id);
                if (app != nullptr && app->level >= file.level && !removed(removals, id)) {
                    add(id);
                }
            }
        }
        if (const auto it = file.list.removed.find(mimeType); it != file.list.removed.end()) {
            for (const auto& id : it->second) {
                removals.push_back(Removal{id, file.level});
            }
        }
    }
    for (const auto& id : order_) {
        const Installed& app = installed_.find(id)->second;
        const auto& types = app.entry.mimeTypes;
        if (app.usable && std::find(types.begin(), types.end(), mimeType) != types.end() &&
            !removed(removals, id)) {
            add(id);
        }
    }
    return ids;
}

std::optional<Application> MimeAssociations::defaultApplicationFor(std::string_view mimeType,
                                                                   std::string_view locale) const {
    const std::string type = asciiLower(mimeType);
    std::vector<Removal> removals;
    for (const ListFile& file : lists_) {
        if (const auto it = file.list.defaults.find(type); it != file.list.defaults.end()) {
            for (const auto& id : it->second) {
                if (const Installed* app = usable(id); app != nullptr && !removed(removals, id)) {
                    return toApplication(id, *app, locale);
                }
            }
        }
        if (file.desktopSpecific) {
            continue;
        }
        if (const auto it = file.list.removed.find(type); it != file.list.removed.end()) {
            for (const auto& id : it->second) {
                removals.push_back(Removal{id, file.level});
            }
        }
    }
    const auto ids = associatedIds(type, false);
    if (ids.empty()) {
        return std::nullopt;
    }
    return toApplication(ids.front(), *usable(ids.front()), locale);
}

std::vector<Application> MimeAssociations::applicationsFor(std::string_view mimeType,
                                                           std::string_view locale) const {
    std::vector<Application> apps;
    const auto first = defaultApplicationFor(mimeType, locale);
    if (first) {
        apps.push_back(*first);
    }
    for (const auto& id : associatedIds(asciiLower(mimeType), true)) {
        if (!first || id != first->id) {
            apps.push_back(toApplication(id, *usable(id), locale));
        }
    }
    return apps;
}

std::optional<Application> MimeAssociations::application(std::string_view desktopId,
                                                         std::string_view locale) const {
    const Installed* app = usable(desktopId);
    if (app == nullptr) {
        return std::nullopt;
    }
    return toApplication(std::string(desktopId), *app, locale);
}

}  // namespace quorvel::desktop_apps
